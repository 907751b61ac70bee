#pragma once
// The window class library's printout: what a printer's print loop asks of the document being
// printed. The loop calls, in order: SetPrintParams, GetDialogInfo, BeginPrinting, BeginDocument,
// then for page 1, 2, ... while HasPage: PrintPage; then EndDocument and EndPrinting.

#include <QRect>
#include <QSize>
#include <QString>

class TPrintDC;

class TPrintout {
public:
  // PrintPage flags.
  static constexpr unsigned pfGraphics = 0x01;
  static constexpr unsigned pfText = 0x02;
  static constexpr unsigned pfBoth = pfGraphics | pfText;

  explicit TPrintout(const QString& title) : Title(title) {}
  virtual ~TPrintout() = default;

  virtual void SetPrintParams(TPrintDC* dc, QSize pageSize) {
    DC = dc;
    PageSize = pageSize;
  }
  // Page range for the print dialog; all 0 offers no page selection.
  virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = maxPage = selFromPage = selToPage = 0;
  }
  virtual void BeginPrinting() {}
  virtual void BeginDocument(int startPage, int endPage, unsigned flags) { (void)startPage, (void)endPage, (void)flags; }
  virtual bool HasPage(int page) { return page == 1; }
  // The pages the job takes, as far as it is known once printing began; 0 when it is not.
  virtual int PageCount() const { return 0; }
  virtual void PrintPage(int page, QRect& rect, unsigned flags) = 0;
  virtual void EndDocument() {}
  virtual void EndPrinting() {}

  const QString& GetTitle() const { return Title; }
  bool WantBanding() const { return Banding; }
  void SetBanding(bool banding) { Banding = banding; }
  TPrintDC* GetPrintDC() const { return DC; }
  QSize GetPageSize() const { return PageSize; }

protected:
  QString Title;
  bool Banding = false;
  TPrintDC* DC = nullptr;
  QSize PageSize;
};
