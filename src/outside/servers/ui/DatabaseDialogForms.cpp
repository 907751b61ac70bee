/*
 * Runs each of the session's dialogs as a form on the stack, built from the caller's current
 * values and parented to the window whose handle came as a qint32. The in-out arguments are
 * written only after exec() gives Accepted, so a cancelled dialog returns false and leaves the
 * caller's strings as they were.
 */
#include "outside/servers/ui/DatabaseDialogForms.h"

#include "outside/servers/ui/BrowseDatabaseForm.h"
#include "outside/servers/ui/DefineFieldsForm.h"
#include "outside/servers/ui/DefineOrderForm.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "outside/servers/ui/SelectRecordsForm.h"

bool DatabaseDialogForms::BrowseDatabase(qint32 owner, QString& connection, QString& table) {
  BrowseDatabaseForm form(connection, table, OwnerWidget(HWND(owner)));
  if (form.exec() != QDialog::Accepted)
    return false;
  connection = form.Connection();
  table = form.Table();
  return true;
}

bool DatabaseDialogForms::DefineFields(qint32 owner, const QString& table, const QString& tableFile,
                                       QString& definitions) {
  DefineFieldsForm form(table, tableFile, definitions, OwnerWidget(HWND(owner)));
  if (form.exec() != QDialog::Accepted)
    return false;
  definitions = form.Definitions();
  return true;
}

bool DatabaseDialogForms::DefineOrder(qint32 owner, const QString& table, const QStringList& fields, QString& order) {
  DefineOrderForm form(table, fields, order, OwnerWidget(HWND(owner)));
  if (form.exec() != QDialog::Accepted)
    return false;
  order = form.Order();
  return true;
}

// Just the selection text comes back: the view is const and the two flags are passed by value, so
// the dialog cannot change them for the caller.
bool DatabaseDialogForms::SelectRecords(qint32 owner, const RecordSelectionView& view, bool eachRecord, bool select,
                                        QString& selection) {
  SelectRecordsForm form(view, eachRecord, select, selection, OwnerWidget(HWND(owner)));
  if (form.exec() != QDialog::Accepted)
    return false;
  selection = form.Selection();
  return true;
}
