#pragma once

#include <QObject>

class QSocketNotifier;

// Delivers SIGTERM, SIGINT and SIGHUP to the event loop as a Qt signal, so the program shuts
// down through its normal closing steps instead of dying with unsaved work. Only one
// instance may exist.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
