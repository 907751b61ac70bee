/*
 * Reroutes the SQLite C functions listed here through an on-demand library object, so that calling
 * code keeps the ordinary sqlite3_ spelling. Each name becomes a macro that hands itself to
 * TANDREL_SQLITE; the preprocessor does not expand a name again within its own expansion, so the
 * inner one still means the function declared by sqlite3.h. That header has to be included before
 * the macros, or they would rewrite its declarations. A function without a line here stays a
 * direct reference for the linker to resolve, so a newly used one needs its own line.
 */
#pragma once
// SQLite, opened on the first SQLite database or stock list (platform/OnDemandLibrary.h): a job without
// one never loads it. Only the sources that call SQLite include it, in place of <sqlite3.h>.

#include "platform/OnDemandLibrary.h"

#include <sqlite3.h>

// SqliteDatabase's OpenFile and OpenMemory ask SqliteLibrary().Require() before their first
// sqlite3_ call and report a non-empty answer as kCannotOpen; LimitSqliteHeap returns early when
// Open() is false.
TANDREL_ON_DEMAND_LIBRARY(SqliteLibrary, "libsqlite3.so.0", "The SQLite library")

#define TANDREL_SQLITE(function) TANDREL_ON_DEMAND(SqliteLibrary(), function)
#define sqlite3_bind_blob TANDREL_SQLITE(sqlite3_bind_blob)
#define sqlite3_bind_double TANDREL_SQLITE(sqlite3_bind_double)
#define sqlite3_bind_int TANDREL_SQLITE(sqlite3_bind_int)
#define sqlite3_bind_int64 TANDREL_SQLITE(sqlite3_bind_int64)
#define sqlite3_bind_null TANDREL_SQLITE(sqlite3_bind_null)
#define sqlite3_bind_text TANDREL_SQLITE(sqlite3_bind_text)
#define sqlite3_close TANDREL_SQLITE(sqlite3_close)
#define sqlite3_column_blob TANDREL_SQLITE(sqlite3_column_blob)
#define sqlite3_column_bytes TANDREL_SQLITE(sqlite3_column_bytes)
#define sqlite3_column_count TANDREL_SQLITE(sqlite3_column_count)
#define sqlite3_column_decltype TANDREL_SQLITE(sqlite3_column_decltype)
#define sqlite3_column_double TANDREL_SQLITE(sqlite3_column_double)
#define sqlite3_column_int TANDREL_SQLITE(sqlite3_column_int)
#define sqlite3_column_int64 TANDREL_SQLITE(sqlite3_column_int64)
#define sqlite3_column_name TANDREL_SQLITE(sqlite3_column_name)
#define sqlite3_column_text TANDREL_SQLITE(sqlite3_column_text)
#define sqlite3_column_type TANDREL_SQLITE(sqlite3_column_type)
#define sqlite3_db_config TANDREL_SQLITE(sqlite3_db_config)
#define sqlite3_errcode TANDREL_SQLITE(sqlite3_errcode)
#define sqlite3_errmsg TANDREL_SQLITE(sqlite3_errmsg)
#define sqlite3_exec TANDREL_SQLITE(sqlite3_exec)
#define sqlite3_finalize TANDREL_SQLITE(sqlite3_finalize)
#define sqlite3_free TANDREL_SQLITE(sqlite3_free)
#define sqlite3_hard_heap_limit64 TANDREL_SQLITE(sqlite3_hard_heap_limit64)
#define sqlite3_limit TANDREL_SQLITE(sqlite3_limit)
#define sqlite3_open_v2 TANDREL_SQLITE(sqlite3_open_v2)
#define sqlite3_prepare_v2 TANDREL_SQLITE(sqlite3_prepare_v2)
#define sqlite3_progress_handler TANDREL_SQLITE(sqlite3_progress_handler)
#define sqlite3_reset TANDREL_SQLITE(sqlite3_reset)
#define sqlite3_set_authorizer TANDREL_SQLITE(sqlite3_set_authorizer)
#define sqlite3_step TANDREL_SQLITE(sqlite3_step)
#define sqlite3_stmt_readonly TANDREL_SQLITE(sqlite3_stmt_readonly)
#define sqlite3_vfs_find TANDREL_SQLITE(sqlite3_vfs_find)
#define sqlite3_vfs_register TANDREL_SQLITE(sqlite3_vfs_register)
