#pragma once

// The template of report filter windows: a period, print, help and close, and a report skeleton
// (A4 PDF with header, title lines, column titles, detail rows and page numbers).

#include "framework/report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

namespace tarvo {

// What the skeleton prints; descendants replace the titles, columns and rows.
struct TRelatorioModelo {
    QString titulo = QStringLiteral("[ Título do Relatório ]");
    QString titulo2 = QStringLiteral("[ Título do Relatório 2 ]");
    QString empresa;   // empty: the current company's corporate name
    QDateTime emissao; // invalid: now
    QStringList colunas{QStringLiteral("Coluna 1"), QStringLiteral("Coluna 2")};
    QList<QStringList> linhas; // one text per column
};

// The skeleton laid out on A4 with 6.35 mm margins: page header with the system's name,
// "Emissão :", company, "Página :", both titles and the column titles; one detail row per line;
// "Página :" again in the page footer.
report::Document MontaRelatorioModelo(const TRelatorioModelo &relatorio);

// Writes the report to a PDF file; returns the number of pages, or 0 when the file could not
// be written.
int GeraRelatorioPdf(const QString &fileName, const TRelatorioModelo &relatorio);

class TfrmTempRel : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTempRel(QWidget *parent = nullptr);
    ~TfrmTempRel() override;

    QLabel *lblDtIni = nullptr;
    QLabel *lblDtFim = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QCheckBox *ckbSYSPerObrigatorio = nullptr;
    QStatusBar *stbPrincipal = nullptr;
    QLabel *stbPainel0 = nullptr;
    QLabel *stbPainel1 = nullptr;
    QToolBar *tblBottom = nullptr;
    QAction *actNovo = nullptr;
    QAction *actAlterar = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actCancelar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actPesquisar = nullptr;
    QAction *actGrid = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actAjuda = nullptr;
    QAction *actFechar = nullptr;

    // Descendants call it before printing: false when the period check refused (it has shown
    // its message).
    virtual bool actImprimirExecute();
    virtual void actAjudaExecute();
    virtual void actFecharExecute();

protected:
    QWidget *body() const { return body_; }
    void showEvent(QShowEvent *event) override;

private:
    QWidget *body_ = nullptr;
};

} // namespace tarvo
