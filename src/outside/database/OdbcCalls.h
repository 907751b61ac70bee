#pragma once
// The unixODBC driver manager and its installer library, opened on the first ODBC data source
// (platform/OnDemandLibrary.h): a job without one never loads them. Only the sources that call ODBC
// include it, in place of <sql.h>, <sqlext.h> and <odbcinst.h>.

#include "platform/OnDemandLibrary.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

TANDREL_ON_DEMAND_LIBRARY(OdbcLibrary, "libodbc.so.2", "The ODBC driver manager unixODBC")
TANDREL_ON_DEMAND_LIBRARY(OdbcInstallerLibrary, "libodbcinst.so.2", "The ODBC installer library of unixODBC")

#define TANDREL_ODBC(function) TANDREL_ON_DEMAND(OdbcLibrary(), function)
#define SQLAllocHandle TANDREL_ODBC(SQLAllocHandle)
#define SQLBindParameter TANDREL_ODBC(SQLBindParameter)
#define SQLCancel TANDREL_ODBC(SQLCancel)
#define SQLConnect TANDREL_ODBC(SQLConnect)
#define SQLConnectW TANDREL_ODBC(SQLConnectW)
#define SQLDataSourcesW TANDREL_ODBC(SQLDataSourcesW)
#define SQLDescribeColW TANDREL_ODBC(SQLDescribeColW)
#define SQLDisconnect TANDREL_ODBC(SQLDisconnect)
#define SQLEndTran TANDREL_ODBC(SQLEndTran)
#define SQLExecDirectW TANDREL_ODBC(SQLExecDirectW)
#define SQLExecute TANDREL_ODBC(SQLExecute)
#define SQLFetch TANDREL_ODBC(SQLFetch)
#define SQLFreeHandle TANDREL_ODBC(SQLFreeHandle)
#define SQLFreeStmt TANDREL_ODBC(SQLFreeStmt)
#define SQLGetData TANDREL_ODBC(SQLGetData)
#define SQLGetDiagRecW TANDREL_ODBC(SQLGetDiagRecW)
#define SQLGetInfoW TANDREL_ODBC(SQLGetInfoW)
#define SQLMoreResults TANDREL_ODBC(SQLMoreResults)
#define SQLNumResultCols TANDREL_ODBC(SQLNumResultCols)
#define SQLPrepareW TANDREL_ODBC(SQLPrepareW)
#define SQLSetConnectAttr TANDREL_ODBC(SQLSetConnectAttr)
#define SQLSetEnvAttr TANDREL_ODBC(SQLSetEnvAttr)
#define SQLSetStmtAttr TANDREL_ODBC(SQLSetStmtAttr)
#define SQLTablesW TANDREL_ODBC(SQLTablesW)

#define SQLGetPrivateProfileString TANDREL_ON_DEMAND(OdbcInstallerLibrary(), SQLGetPrivateProfileString)
