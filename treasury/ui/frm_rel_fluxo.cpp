/*
 * Builds two treasury reports as band documents and holds the filter windows that print them. On a
 * click a window checks its period, asks a stored-procedure wrapper for the rows, hands them with
 * the heading texts to the matching report function and shows the finished document in the
 * preview. The report functions touch neither the database nor the widgets, so the printed result
 * depends just on their arguments. The receipts and payments windows share one base class, and a
 * type value given at construction selects the procedure, the captions and the report title.
 */
#include "treasury/ui/frm_rel_fluxo.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/relatorios_fluxo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Detail fields, day subtotals and report totals take the same mask, so a total is formatted like
// the column above it.
const QString kMascara = u"#,###,##0.00"_s;

// Turns row i into a map from column name to value. The bands find their values by these names, so
// a column renamed in the query must be renamed in the field and sum calls as well. The index is
// not checked here; both callers loop below size().
report::Row linhaDe(const db::RowSet &r, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < r.columns.size(); ++c)
        row.insert(r.columns.at(c), r.rows[i].value(c));
    return row;
}

// Both ends of a period are created with the same day, so a window opens with a one-day range that
// already passes periodoConfere.
QDateEdit *campoData(QWidget *parent, const QDate &hoje)
{
    auto *d = new QDateEdit(hoje, parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// "Data inicial maior que a final!" with the focus on the end date; true when the range holds.
bool periodoConfere(QDateEdit *ini, QDateEdit *fim)
{
    // Equal dates pass, since a single day is a valid period: from the 10th to the 10th goes on,
    // from the 10th to the 9th stops with the message.
    if (fim->date() >= ini->date())
        return true;
    MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
    fim->setFocus();
    return false;
}

// "&Imprimir" at the right; help and close are the template's.
QWidget *botoes(QPushButton *imprimir)
{
    // Created without a parent: adding it to the form's layout makes the form's body its owner.
    // The button is moved from the body into this row in the same way.
    auto *linha = new QWidget;
    auto *l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(imprimir);
    return linha;
}

} // namespace

// Lays out the bands first and then feeds the rows through them. The texts in c are printed as
// they come, so the caller must have formatted the period and the situation.
report::Document RelatorioFluxoCx1Prev(const db::RowSet &linhas, const CabecalhoRelFluxo &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    // Read once the margins are set, because the rules run across this width and the issue date
    // and page number start 60 before its right end.
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    // The column headings share their positions and widths with the detail fields and the totals:
    // 40, 85 and 130, each 40 wide. Moving a column means changing the three bands together. The
    // closing rule lies at 41 of a height of 42, so a further heading line also needs a taller
    // band.
    r.pageHeader()
        .height(42)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 5, 60, u"Página  : %1"_s, report::Align::Left, fonte)
        .text(0, 6, u"Fluxo de Caixa I (Previsão)"_s, report::reportFont(11, true))
        .line(0, 12, largura, 12)
        .text(0, 14, u"Filial  : "_s + c.filial, fonte)
        .text(0, 19, u"Período :"_s + c.periodo, fonte)
        .text(0, 24, u"Situação: "_s + c.situacao, fonte)
        .text(0, 35, u"Data"_s, negrito)
        .text(40, 35, u"A Pagar"_s, negrito, report::Align::Right, 40)
        .text(85, 35, u"A Receber"_s, negrito, report::Align::Right, 40)
        .text(130, 35, u"Saldo"_s, negrito, report::Align::Right, 40)
        .line(0, 41, largura, 41);
    r.detail()
        .height(4.5)
        .field(0, 0, 35, u"DATA"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte)
        .field(40, 0, 40, u"PAGAR"_s, kMascara, report::Align::Right, fonte)
        .field(85, 0, 40, u"RECEBER"_s, kMascara, report::Align::Right, fonte)
        .field(130, 0, 40, u"SALDO"_s, kMascara, report::Align::Right, fonte);
    // The balance is totalled like the other two columns, as the sum over the rows and not as the
    // last day's value. With days of 100 and -30 the total is 70.
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total:"_s, negrito)
        .sum(40, 1.5, 40, u"PAGAR"_s, kMascara, negrito, report::TextSource::ReportSum)
        .sum(85, 1.5, 40, u"RECEBER"_s, kMascara, negrito, report::TextSource::ReportSum)
        .sum(130, 1.5, 40, u"SALDO"_s, kMascara, negrito, report::TextSource::ReportSum);
    // Started when the bands are complete. Rows are printed in the order of the row set, as
    // nothing here sorts them.
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

// The type changes nothing but the title; both kinds of row set must offer DATA_MOVTO, DESCRICAO,
// PAGTO and SUB_TOTAL. The rows are grouped by day without being sorted here, so linhas must
// arrive in day order.
report::Document RelatorioRecebPagto(TipoRelRecebPagto tipo, const db::RowSet &linhas,
                                     const QString &empresa, const QDate &ini, const QDate &fim,
                                     const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString d = u"dd/MM/yyyy"_s;
    r.pageHeader()
        .height(37)
        .text(0, 0, empresa, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 5, 60, u"Página  : %1"_s, report::Align::Left, fonte)
        .text(0, 6,
              tipo == TipoRelRecebPagto::Recebimentos ? u"Recebimentos"_s : u"Pagamentos"_s,
              report::reportFont(11, true))
        .line(0, 12, largura, 12)
        .text(0, 14, u"Filial: Consolidado"_s, fonte)
        .text(0, 19, u"Período: "_s + ini.toString(d) + u" até "_s + fim.toString(d), fonte)
        .text(0, 30, u"Data"_s, negrito)
        .text(25, 30, u"Descrição"_s, negrito)
        .text(110, 30, u"Pagto"_s, negrito)
        .text(140, 30, u"Sub-Total"_s, negrito, report::Align::Right, 40)
        .line(0, 36, largura, 36);
    // The footer's sum covers one day, while the summary below asks for ReportSum and covers the
    // period. Rows of 100 and 50 on one day and 30 on the next give footers of 150 and 30 and a
    // total of 180.
    report::GroupLevel &g = r.addGroup(u"DATA_MOVTO"_s);
    g.footer.height(6)
        .line(110, 0.5, largura, 0.5)
        .text(110, 1.2, u"Total do dia:"_s, negrito)
        .sum(140, 1.2, 40, u"SUB_TOTAL"_s, kMascara, negrito);
    // The description is 84 wide from 25 and so ends at 109, just short of the next column at 110.
    // Widening it would make the two overlap.
    r.detail()
        .height(4.5)
        .field(0, 0, 24, u"DATA_MOVTO"_s, d, report::Align::Left, fonte)
        .field(25, 0, 84, u"DESCRICAO"_s, QString(), report::Align::Left, fonte)
        .field(110, 0, 28, u"PAGTO"_s, QString(), report::Align::Left, fonte)
        .field(140, 0, 40, u"SUB_TOTAL"_s, kMascara, report::Align::Right, fonte);
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(110, 1.5, u"Total:"_s, negrito)
        .sum(140, 1.5, 40, u"SUB_TOTAL"_s, kMascara, negrito, report::TextSource::ReportSum);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

// For callers that have no connection at hand: it passes on the application's own.
TfrmRelFluxoCx1Prev::TfrmRelFluxoCx1Prev(QWidget *parent)
    : TfrmRelFluxoCx1Prev(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The connection is kept as a reference and used again at each print, so it must outlive the
// window.
TfrmRelFluxoCx1Prev::TfrmRelFluxoCx1Prev(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmRelFluxoCx1Prev"_s);
    // Closing destroys the window, so it has to be created with new, and a plain pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    // Taken from the database server, so the proposed period does not depend on the workstation's
    // clock.
    const QDate hoje = db::DataServidor(db_).date();
    cbbFilial = new QComboBox(body());
    cbbFilial->setMinimumWidth(240);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), true,
                         cbbFilial);
    // Ensures that the first entry stands for all branches. An entry without data already there is
    // kept; otherwise one is inserted, also when the list is empty. Its null data becomes branch 0
    // when printing converts it to a number.
    if (cbbFilial->count() == 0 || !cbbFilial->itemData(0).isNull())
        cbbFilial->insertItem(0, u"000-TODAS"_s);
    cbbFilial->setCurrentIndex(0);
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *fl = new QHBoxLayout(filtros);
    // The button ids 0 and 1 are what btnImprimirClick reads back, so the order of the captions
    // matters.
    wwrdgFiltros = new QButtonGroup(filtros);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(i == 0 ? u"Abertos"_s : u"Abertos + Liquidados"_s, filtros);
        wwrdgFiltros->addButton(b, i);
        fl->addWidget(b);
    }
    wwrdgFiltros->button(0)->setChecked(true);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *pl = new QHBoxLayout(periodo);
    wwdtpIni = campoData(periodo, hoje);
    wwdtpFim = campoData(periodo, hoje);
    pl->addWidget(new QLabel(u"De"_s, periodo));
    pl->addWidget(wwdtpIni);
    pl->addWidget(new QLabel(u"Até"_s, periodo));
    pl->addWidget(wwdtpFim);
    btnImprimir = new QPushButton(u"&Imprimir"_s, body());
    auto *l = new QVBoxLayout(body());
    auto *filial = new QHBoxLayout;
    filial->addWidget(new QLabel(u"Filial"_s, body()));
    filial->addWidget(cbbFilial, 1);
    l->addLayout(filial);
    l->addWidget(filtros);
    l->addWidget(periodo);
    l->addStretch();
    l->addWidget(botoes(btnImprimir));
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    resize(460, 260);
}

QString TfrmRelFluxoCx1Prev::Caption()
{
    return u":: Fluxo de Caixa I (Previsão) ::"_s;
}

// Stops before the query when the period is reversed, and before the preview when no rows come
// back.
void TfrmRelFluxoCx1Prev::btnImprimirClick()
{
    if (!periodoConfere(wwdtpIni, wwdtpFim))
        return;
    // Id 1 becomes situation 2, open and settled; otherwise the result is 1, open ones alone,
    // which also covers no button being checked (-1).
    const int sit = wwrdgFiltros->checkedId() == 1 ? 2 : 1;
    const db::RowSet linhas = SP_ERP_CONSRELFLUXOCX1PREV(
        db_, {.PCOD_EMP = db::currentCompany(),
              .PCOD_FIL = cbbFilial->currentData().toInt(),
              .PDT_INI = wwdtpIni->date(),
              .PDT_FIM = wwdtpFim->date(),
              .PSIT = sit});
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não existe dados a serem impresso"_s, u"I"_s);
        return;
    }
    const QString d = u"dd/MM/yyyy"_s;
    // The heading repeats the filters just used for the query, and the issue time is the server's.
    report::ShowPreview(RelatorioFluxoCx1Prev(
                            linhas, {cbbFilial->currentText(),
                                     wwdtpIni->date().toString(d) + u" até "_s +
                                         wwdtpFim->date().toString(d),
                                     sit == 1 ? u"Abertos"_s : u"Abertos ou Liqüidados"_s,
                                     db::DataHoraServidor(db_)}),
                        windowTitle(), this);
}

// Common window of the two reports below. The object name and the caption follow the type here;
// the type is also stored, because the print needs it to choose its procedure and title.
TfrmRelRecebPagto::TfrmRelRecebPagto(TipoRelRecebPagto tipo, db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), tipo_(tipo), db_(db)
{
    const bool receb = tipo == TipoRelRecebPagto::Recebimentos;
    setObjectName(receb ? u"frm_RelRecebimento"_s : u"frm_RelPagamento"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(receb ? u":: Recebimento ::"_s : u":: Pagamento ::"_s);
    const QDate hoje = db::DataServidor(db_).date();
    auto *periodo = new QGroupBox(u"Periodo"_s, body());
    auto *pl = new QHBoxLayout(periodo);
    wwdtpIni = campoData(periodo, hoje);
    wwdtpFim = campoData(periodo, hoje);
    pl->addWidget(new QLabel(u"De"_s, periodo));
    pl->addWidget(wwdtpIni);
    pl->addWidget(new QLabel(u"Até"_s, periodo));
    pl->addWidget(wwdtpFim);
    btnImprimir = new QPushButton(u"&Imprimir"_s, body());
    auto *l = new QVBoxLayout(body());
    l->addWidget(periodo);
    l->addStretch();
    l->addWidget(botoes(btnImprimir));
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    resize(400, 180);
}

// Unlike the cash flow window, it does not test for an empty result: the preview is opened in that
// case too.
void TfrmRelRecebPagto::btnImprimirClick()
{
    if (!periodoConfere(wwdtpIni, wwdtpFim))
        return;
    const int company = db::currentCompany();
    const bool receb = tipo_ == TipoRelRecebPagto::Recebimentos;
    const db::RowSet linhas =
        receb ? SP_ERP_TSCONSRECEBIMENTOS(db_, company, wwdtpIni->date(), wwdtpFim->date(), 0)
              : SP_ERP_TSCONSPAGAMENTOS(db_, company, wwdtpIni->date(), wwdtpFim->date(), 0);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // The report's first line is the company's trade name between the same colons the window
    // captions use.
    report::ShowPreview(RelatorioRecebPagto(tipo_, linhas, u":: "_s + empresa.tradeName + u" ::"_s,
                                            wwdtpIni->date(), wwdtpFim->date(),
                                            db::DataHoraServidor(db_)),
                        windowTitle(), this);
}

Tfrm_RelRecebimento::Tfrm_RelRecebimento(QWidget *parent)
    : Tfrm_RelRecebimento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Fixes the type for the base class, which does the rest of the work; the payments window below
// differs from it in that value alone.
Tfrm_RelRecebimento::Tfrm_RelRecebimento(db::Database &db, QWidget *parent)
    : TfrmRelRecebPagto(TipoRelRecebPagto::Recebimentos, db, parent)
{
}

Tfrm_RelPagamento::Tfrm_RelPagamento(QWidget *parent)
    : Tfrm_RelPagamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tfrm_RelPagamento::Tfrm_RelPagamento(db::Database &db, QWidget *parent)
    : TfrmRelRecebPagto(TipoRelRecebPagto::Pagamentos, db, parent)
{
}

} // namespace tarvo::treasury
