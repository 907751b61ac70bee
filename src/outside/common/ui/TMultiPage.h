#pragma once
// The common library's multi-page dialog: a list of pages at the left and the chosen page at the
// right, with OK and Cancel below. Pages are named by their section; the page table gives their
// order and which of them show only in the advanced mode (flag 1). A page the table does not name
// is kept but never listed.

#include <QDialog>
#include <QString>

#include <vector>

class QListWidget;
class QPushButton;
class QStackedWidget;

class TMultiPage : public QDialog {
  Q_OBJECT
public:
  struct Page {
    QString section;
    QString title;
    int flag = 0;  // 1: advanced mode only
  };

  TMultiPage(QWidget* parent, std::vector<Page> table);

  // The page of the section, made on first use.
  QWidget* SectionPage(const QString& section);
  // Shows the advanced pages too.
  void SetAdvanced(bool advanced);
  bool IsAdvanced() const { return bAdvanced; }
  // The sections listed, in order.
  QStringList ListedSections() const;
  void SetCurPage(const QString& section);
  QString CurrentSection() const;

  QPushButton* OkButton() const { return pOk; }
  QPushButton* CancelButton() const { return pCancel; }

protected:
  // OK asks CanClose first.
  virtual bool CanClose() { return true; }
  void accept() override;

private:
  void fillList();

  std::vector<Page> Table;
  std::vector<std::pair<QString, QWidget*>> Pages;
  bool bAdvanced = false;
  QListWidget* pList;
  QStackedWidget* pStack;
  QPushButton* pOk;
  QPushButton* pCancel;
};
