#pragma once

// Shows the hourglass cursor for its lifetime and then restores the cursor that was shown
// before, also when the guarded work fails. Does nothing without a GUI application.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_active;
};
