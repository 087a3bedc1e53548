/*
 * Loads libsqlite3.so.0 at run time and looks up nine SQLite functions by name, once per process,
 * through the static local in get(). get() returns nullptr when the library, or any of open,
 * prepare, step, finalize and close, is missing. The other four pointers may still be null, so
 * callers check them before use. The constants give the sqlite3_step result codes and the
 * sqlite3_open_v2 flags.
 */
#pragma once

#include <dlfcn.h>

// The sqlite3 library the Qt driver uses, reached directly (the benchmark does not link it).
struct Sqlite
{
    using Open = int (*)(const char *, void **, int, const char *);
    using Prepare = int (*)(void *, const char *, int, void **, const char **);
    using Step = int (*)(void *);
    using Finalize = int (*)(void *);
    using Close = int (*)(void *);
    using Highwater = long long (*)(int);
    using ColumnText = const unsigned char *(*)(void *, int);
    using BindText = int (*)(void *, int, const char *, int, void (*)(void *));
    using ErrMsg = const char *(*)(void *);

    Open open = nullptr;
    Prepare prepare = nullptr;
    Step step = nullptr;
    Finalize finalize = nullptr;
    Close close = nullptr;
    Highwater highwater = nullptr;
    ColumnText columnText = nullptr;
    BindText bindText = nullptr; // the text is copied by SQLite (SqliteTransient)
    ErrMsg errmsg = nullptr;

    static const Sqlite *get()
    {
        static const Sqlite lib = [] {
            Sqlite s;
            // RTLD_NOW resolves all of the library's symbols at load time. The handle is never
            // closed, so the pointers stay valid for the whole process.
            void *handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
            if (!handle)
                return s;
            s.open = reinterpret_cast<Open>(dlsym(handle, "sqlite3_open_v2"));
            s.prepare = reinterpret_cast<Prepare>(dlsym(handle, "sqlite3_prepare_v2"));
            s.step = reinterpret_cast<Step>(dlsym(handle, "sqlite3_step"));
            s.finalize = reinterpret_cast<Finalize>(dlsym(handle, "sqlite3_finalize"));
            s.close = reinterpret_cast<Close>(dlsym(handle, "sqlite3_close"));
            s.highwater = reinterpret_cast<Highwater>(dlsym(handle, "sqlite3_memory_highwater"));
            s.columnText = reinterpret_cast<ColumnText>(dlsym(handle, "sqlite3_column_text"));
            s.bindText = reinterpret_cast<BindText>(dlsym(handle, "sqlite3_bind_text"));
            s.errmsg = reinterpret_cast<ErrMsg>(dlsym(handle, "sqlite3_errmsg"));
            return s;
        }();
        return lib.open && lib.prepare && lib.step && lib.finalize && lib.close ? &lib : nullptr;
    }
};

// sqlite3_step returns this when a result row is ready; SqliteDone means the statement has
// finished.
constexpr int SqliteRow = 100;
constexpr int SqliteDone = 101;
constexpr int SqliteOpenReadOnly = 0x1;
constexpr int SqliteOpenReadWrite = 0x2;
// SQLITE_TRANSIENT: the bound text is copied before the call returns.
inline void (*const SqliteTransient)(void *) = reinterpret_cast<void (*)(void *)>(-1);
