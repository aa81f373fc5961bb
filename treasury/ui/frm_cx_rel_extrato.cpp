/*
 * Turns the cash movements of one holder into a paged statement or a spreadsheet, and runs the
 * form that asks for them. Both outputs take their columns from colunas() and their rows from
 * dados(), so the chosen layout settles query and columns together. A request first passes
 * portadorConfere(); if the holder has a password, the request ends there with the password panel
 * open, and sbtOkClick() later resumes it as a print or an export. The fields portadorVerificado_
 * and exportarAposSenha_ carry that state between the two halves.
 */
#include "treasury/ui/frm_cx_rel_extrato.h"

#include "framework/app/release_password_check.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/extrato_caixa.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// One column of the statement. x and largura are millimetres from the left margin, campo is the
// name looked up in the row set, and an empty mascara marks plain text, which exporta() relies on.
struct ColunaExtrato {
    double x, largura;
    QString titulo, campo, mascara;
    report::Align alinhamento;
};

// The widths must fit the content area: A4 portrait less two margins of 6.35 leaves 197.3 mm, and
// the last analytic column ends at 168 + 24 = 192. The synthetic set ends at 110 + 35 = 145.
QList<ColunaExtrato> colunas(LayoutExtrato layout)
{
    const QString valor = u"#,##0.00;-#,##0.00"_s;
    if (layout == LayoutExtrato::Sintetico)
        return {{0, 25, u"Data"_s, u"DATA"_s, u"dd/MM/yyyy"_s, report::Align::Left},
                {30, 35, u"Entradas"_s, u"VR_ENTRADA"_s, valor, report::Align::Right},
                {70, 35, u"Saídas"_s, u"VR_SAIDA"_s, valor, report::Align::Right},
                {110, 35, u"Saldo"_s, u"VR_SALDO"_s, valor, report::Align::Right}};
    // Analitico shows DESCCONTA, while II and III show COD_CTA in the same place; the other
    // analytic columns are identical.
    const QString conta = layout == LayoutExtrato::Analitico ? u"DESCCONTA"_s : u"COD_CTA"_s;
    return {{0, 22, u"Data"_s, u"DATA"_s, u"dd/MM/yyyy"_s, report::Align::Left},
            {24, 40, u"Conta"_s, conta, QString(), report::Align::Left},
            {66, 74, u"Histórico"_s, u"HISTORICO"_s, QString(), report::Align::Left},
            {142, 24, u"Valor"_s, u"VALOR"_s, valor, report::Align::Right},
            {168, 24, u"Saldo"_s, u"VR_SALDO"_s, valor, report::Align::Right}};
}

// The balances are read from the first row alone, as values of the whole statement. A row set
// without the column gives 0, and so does a null in it.
double saldoDe(const db::RowSet &linhas, const QString &coluna)
{
    return linhas.columnIndex(coluna) < 0 ? 0 : linhas.value(0, coluna).toDouble();
}

} // namespace

// The bands are laid out first and the rows fed afterwards. All that is printed comes from the
// three arguments, with no database access here, so any row set with the expected column names can
// be rendered.
report::Document RelatorioExtratoCaixa(LayoutExtrato layout, const db::RowSet &linhas,
                                       const CabecalhoExtrato &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString data = u"dd/MM/yyyy"_s;
    const QString saldoIni = formatFloat(u"#,##0.00"_s, saldoDe(linhas, u"VR_SALDOINI"_s));
    const QString saldoFim = formatFloat(u"#,##0.00"_s, saldoDe(linhas, u"VR_SALDOFIM"_s));
    report::Band &topo = r.pageHeader();
    // The synthetic header carries no period, issue time or page number, and is 10 mm shorter than
    // the analytic one.
    if (layout == LayoutExtrato::Sintetico) {
        topo.height(30)
            .text(0, 0, u"[Extrato Sintético]"_s, report::reportFont(11, true))
            .text(0, 7, u"Filial: "_s + c.filial, fonte)
            .text(0, 12, u"Portador: "_s + c.portador, fonte)
            .text(0, 17, u"Saldo Anterior ....:"_s + saldoIni, negrito);
    } else {
        // Sintetico has already been handled above, so the last alternative can stand for
        // AnaliticoIII.
        const QString titulo = layout == LayoutExtrato::Analitico     ? u"[Extrato Analítico]"_s
                               : layout == LayoutExtrato::AnaliticoII ? u"[Extrato Analítico 2]"_s
                                                                      : u":: Extrato Analítico 3 ::"_s;
        const bool tres = layout == LayoutExtrato::AnaliticoIII;
        topo.height(40)
            .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
            .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s),
                  fonte)
            .pageNumber(largura - 60, 5, 60, tres ? u"Página  : %1"_s : u"Página : %1"_s,
                        report::Align::Left, fonte)
            .text(0, 6, titulo, report::reportFont(11, true))
            .text(0, 13, (tres ? u"Filial  : "_s : u"Filial: "_s) + c.filial, fonte)
            .text(0, 18, u"Portador: "_s + c.portador, fonte)
            .text(0, 23, u"Período : "_s + c.inicio.toString(data) + u" a "_s + c.fim.toString(data),
                  fonte)
            .text(0, 28, u"Saldo Anterior....:"_s + saldoIni, negrito);
    }
    // Column titles sit in the last 5 mm of the header, with the rule half a millimetre above its
    // lower edge: a height of 30 gives titles at 25 and the rule at 29.5, a height of 40 gives 35
    // and 39.5. A header text placed lower than that would overlap them.
    const double yTitulos = topo.heightMm() - 5;
    report::Band &detalhe = r.detail();
    detalhe.height(4.5);
    // Title and data field are placed from the same entry, which keeps each heading aligned with
    // the values below it.
    for (const ColunaExtrato &col : colunas(layout)) {
        topo.text(col.x, yTitulos, col.titulo, negrito, col.alinhamento, col.largura);
        detalhe.field(col.x, 0, col.largura, col.campo, col.mascara, col.alinhamento, fonte);
    }
    topo.line(0, topo.heightMm() - 0.5, largura, topo.heightMm() - 0.5);
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5,
              (layout == LayoutExtrato::Sintetico ? u"Saldo Final:"_s : u"Saldo Final......:"_s)
                  + saldoFim,
              negrito);
    report::ReportRun run(r);
    // Each value goes in under its column name, because the detail fields find their data by name.
    // Columns the layout doesn't show are passed too, and a row shorter than the column list gets
    // invalid values for the rest.
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        run.addRow(row);
    }
    return run.finish();
}

TfrmCXRelExtrato::TfrmCXRelExtrato(QWidget *parent)
    : TfrmCXRelExtrato(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is kept by reference and must outlive the form. Signals are connected last, after
// the lists are filled and the first layout is chosen.
TfrmCXRelExtrato::TfrmCXRelExtrato(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmCXRelExtrato"_s);
    setWindowTitle(Caption());
    // These date widgets come from the base form and are merely hidden; the period is read from
    // wwdtpIni and wwdtpFim instead.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    auto *form = new QGridLayout;
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(220);
    dblckPortador = new QComboBox(body());
    dblckPortador->setObjectName(u"dblckPortador"_s);
    dblckPortador->setMinimumWidth(220);
    wwdtpIni = new QDateEdit(QDate::currentDate(), body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(QDate::currentDate(), body());
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    form->addWidget(new QLabel(u"Filial: "_s, body()), 0, 0);
    form->addWidget(dblckFilial, 0, 1);
    form->addWidget(new QLabel(u"Portador:"_s, body()), 1, 0);
    form->addWidget(dblckPortador, 1, 1);
    form->addWidget(new QLabel(u"Período"_s, body()), 2, 0);
    auto *datas = new QHBoxLayout;
    datas->addWidget(wwdtpIni);
    datas->addWidget(new QLabel(u"a"_s, body()));
    datas->addWidget(wwdtpFim);
    datas->addStretch();
    form->addLayout(datas, 2, 1);
    layout->addLayout(form);
    auto *tipo = new QGroupBox(u"Tipo"_s, body());
    tipo->setObjectName(u"rdgTipo"_s);
    auto *tipos = new QGridLayout(tipo);
    rdgTipo = new QButtonGroup(this);
    // The position in this list becomes the button id, which layout() casts to LayoutExtrato, so
    // the order must follow the enum. Two buttons go on each row: id 2 lands on row 1, column 0.
    const QStringList nomes{u"Analítico"_s, u"Sintético"_s, u"Analítico II"_s, u"Analítico III"_s};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *b = new QRadioButton(nomes[i], tipo);
        rdgTipo->addButton(b, i);
        tipos->addWidget(b, i / 2, i % 2);
    }
    layout->addWidget(tipo);
    senha = CriaPainelSenhaCaixa(body());
    layout->addWidget(senha.pnlSenha);
    layout->addStretch();
    actExportar = new QAction(u"Exportar"_s, this);
    actExportar->setObjectName(u"actExportar"_s);
    actExportar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    actExportar->setToolTip(u"Exportar para Excel"_s);
    addAction(actExportar);
    // Export goes in front of the first toolbar action. With an empty toolbar value(0) is null,
    // and insertAction then appends.
    tblBottom->insertAction(tblBottom->actions().value(0), actExportar);
    PreencheFiliaisCaixa(db_, dblckFilial);
    // The branch with code 1 is preselected; findData gives -1 when it isn't listed, and the first
    // entry is taken.
    const int atual = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(atual >= 0 ? atual : 0);
    // Setting the index from code doesn't emit activated, so the holder list has to be filled by a
    // direct call.
    dblckFilialExit();
    escolheLayout(LayoutExtrato::Sintetico);
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialExit(); }); });
    connect(rdgTipo, &QButtonGroup::idClicked, this,
            [this] { ui::guarded([this] { rdgTipoClick(); }); });
    connect(actExportar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExportarExecute(); }); });
    connect(senha.sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
}

QString TfrmCXRelExtrato::Caption()
{
    return u" :: Extrato ::"_s;
}

// The cast needs a checked button, since checkedId() is -1 without one. The constructor checks
// one, and the exclusive group keeps one checked from then on.
LayoutExtrato TfrmCXRelExtrato::layout() const
{
    return LayoutExtrato(rdgTipo->checkedId());
}

// setChecked() doesn't emit idClicked, so the click handler is called by hand to bring the date
// fields in line with the layout.
void TfrmCXRelExtrato::escolheLayout(LayoutExtrato l)
{
    rdgTipo->button(int(l))->setChecked(true);
    rdgTipoClick();
}

void TfrmCXRelExtrato::rdgTipoClick()
{
    // The synthetic statement always runs from the last closing on.
    const bool periodo = layout() != LayoutExtrato::Sintetico;
    wwdtpIni->setEnabled(periodo);
    wwdtpFim->setEnabled(periodo);
    if (periodo)
        wwdtpIni->setFocus();
}

// Refills the holders for the current branch, so a holder chosen under the previous branch doesn't
// carry over. It runs when the user picks a branch, and once during construction.
void TfrmCXRelExtrato::dblckFilialExit()
{
    PreenchePortadoresCaixa(db_, dblckPortador, dblckFilial->currentData().toInt());
}

// Returns true when the action may run at once. False means either that no holder is chosen or
// that the password panel is now open and sbtOkClick() will carry on; callers simply stop in both
// cases. A list with one entry or none counts as no choice, as does a code of 0 or less.
bool TfrmCXRelExtrato::portadorConfere(bool exportar)
{
    const int port = dblckPortador->currentData().toInt();
    if (dblckPortador->count() <= 1 || port <= 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return false;
    }
    // port is above 0 here, so the resting value 0 of portadorVerificado_ can't match it. A match
    // also spares the query for a password.
    if (portadorVerificado_ == port
        || !PortadorTemSenha(db_, db::currentCompany(), dblckFilial->currentData().toInt(), port))
        return true;
    exportarAposSenha_ = exportar;
    senha.edtSenha->clear();
    senha.pnlSenha->show();
    senha.edtSenha->setFocus();
    return false;
}

// The holder is read again from the selector, so the password is checked against the one selected
// now, which may differ from the one that opened the panel.
void TfrmCXRelExtrato::sbtOkClick()
{
    if (dblckPortador->count() <= 1) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    const int port = dblckPortador->currentData().toInt();
    const app::ResultadoLiberacao r = VerificaSenhaPortador(
        db_, db::currentCompany(), dblckFilial->currentData().toInt(), port,
        senha.edtSenha->text(), u"(portador %1 no extrato do caixa)"_s.arg(port));
    // Panel, typed password and pending export are all reset before the result is looked at. After
    // a refused password nothing stays pending, and the user has to start the print or export
    // again.
    senha.pnlSenha->hide();
    senha.edtSenha->clear();
    const bool exportar = std::exchange(exportarAposSenha_, false);
    if (r != app::ResultadoLiberacao::Concedida)
        return;
    // Each print or export asks again: the verification serves this one action.
    portadorVerificado_ = port;
    if (exportar)
        exporta();
    else
        imprime();
    portadorVerificado_ = 0;
}

// Each layout picks its query here. Analitico and AnaliticoII run the same call with PTIPO 4 and
// differ just in the account column that colunas() shows; the synthetic call passes no dates.
db::RowSet TfrmCXRelExtrato::dados() const
{
    const int company = db::currentCompany();
    const int fil = dblckFilial->currentData().toInt();
    const int port = dblckPortador->currentData().toInt();
    // Both bounds are sent as midnight, so a period ending on 31/03 carries 31/03 00:00 and not
    // the end of that day.
    const QDateTime ini = wwdtpIni->date().startOfDay();
    const QDateTime fim = wwdtpFim->date().startOfDay();
    switch (layout()) {
    case LayoutExtrato::Sintetico:
        return SP_ERP_CONSCXMOVIMSALDO(
            db_, {.PCOD_EMP = company, .PCOD_FIL = fil, .PCOD_PORT = port, .PTIPO = 0});
    case LayoutExtrato::AnaliticoIII: {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // The display type is a setting of the logged-in user within the company; a null value
        // becomes 0.
        const int tipoExibicao =
            db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                       " COD_USER = ?"_s,
                       {company, user.userCode})
                .toInt();
        return PRC_ERP_CONSCXMOV_ANALITICOIII(
            db_, {.PCOD_EMP = company, .PCOD_FIL = fil, .PCOD_PORT = port, .PDT_INI = ini,
                  .PDT_FIM = fim, .PTIPO_NOME = tipoExibicao});
    }
    default:
        return SP_ERP_CONSCXMOVIMSALDO(db_, {.PCOD_EMP = company, .PCOD_FIL = fil,
                                             .PCOD_PORT = port, .PDT_INI = ini, .PDT_FIM = fim,
                                             .PTIPO = 4});
    }
}

CabecalhoExtrato TfrmCXRelExtrato::cabecalho() const
{
    CabecalhoExtrato c;
    // Takes all that follows the first hyphen: "2 - Norte - Sul" becomes "Norte - Sul". An entry
    // without a hyphen gives an empty name.
    c.filial = dblckFilial->currentText().section(u'-', 1).trimmed();
    c.portador = dblckPortador->currentText();
    c.inicio = wwdtpIni->date();
    c.fim = wwdtpFim->date();
    // The issue time comes from the database server, so it doesn't depend on the workstation's
    // clock.
    c.emissao = db::DataHoraServidor(db_);
    return c;
}

// True tells that imprime() was run, not that a preview opened, because imprime() reports its own
// failures. When a password is needed the result is false, although printing may still follow from
// sbtOkClick().
bool TfrmCXRelExtrato::actImprimirExecute()
{
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    if (!portadorConfere(false))
        return false;
    imprime();
    return true;
}

void TfrmCXRelExtrato::imprime()
{
    if (layout() == LayoutExtrato::AnaliticoIII) {
        // The third analytic layout can't start before the holder's latest closing. The comparison
        // is strict: with a closing on 10/03, a start on 09/03 is refused and 10/03 is accepted.
        // MAX over no rows is null, which lets the print go on.
        const QVariant fechamento = db_.scalar(
            u"SELECT MAX(DATA) FROM CX_FECHAMENTO WHERE COD_EMP = ? AND COD_FIL = ? AND"
            " COD_PORT = ? AND DATA > ?"_s,
            {db::currentCompany(), dblckFilial->currentData().toInt(),
             dblckPortador->currentData().toInt(), wwdtpIni->date()});
        if (!fechamento.isNull()) {
            MensagemSistema(u"Data inicial não pode ser menor que a do último fechamento: "_s
                                + db::toDate(fechamento).toString(u"dd/MM/yyyy"_s),
                            u"I"_s);
            wwdtpIni->setFocus();
            return;
        }
    }
    stbPainel0->setText(u"Aguarde, pesquisando..."_s);
    // Query, page building and preview all run inside the try, so a failure in any of them ends in
    // the same message. The early return leaves "Erro!" in the status bar instead of clearing it.
    try {
        report::ShowPreview(RelatorioExtratoCaixa(layout(), dados(), cabecalho()), windowTitle(),
                            this);
    } catch (const std::exception &e) {
        stbPainel0->setText(u"Erro!"_s);
        MensagemSistema(u"Erro ao imprimir extrato! Msg.Original: "_s + errorMessage(e), u"E"_s);
        return;
    }
    stbPainel0->clear();
}

void TfrmCXRelExtrato::actExportarExecute()
{
    if (!portadorConfere(true))
        return;
    exporta();
}

// Fills a grid that is never shown, simply to hand it to the grid exporter. It lives on the stack
// and owns its items, so both go when the try block ends.
void TfrmCXRelExtrato::exporta()
{
    stbPainel0->setText(u"Aguarde, pesquisando..."_s);
    try {
        const db::RowSet linhas = dados();
        const QList<ColunaExtrato> cols = colunas(layout());
        QTableWidget grade(int(linhas.size()), int(cols.size()));
        QStringList titulos;
        // In the Analitico layout the account column is headed by its field name DESCCONTA; the
        // other headings are those of the printed statement.
        for (const ColunaExtrato &c : cols)
            titulos << (layout() == LayoutExtrato::Analitico && c.campo == u"DESCCONTA"_s
                            ? c.campo
                            : c.titulo);
        grade.setHorizontalHeaderLabels(titulos);
        for (int r = 0; r < linhas.size(); ++r)
            for (int c = 0; c < cols.size(); ++c) {
                const QVariant v = linhas.value(r, cols[c].campo);
                // The date has to be tested first: it has a mask as well, and would otherwise fall
                // through to the number format. An empty mask then means trimmed text, and what
                // remains is an amount.
                const QString texto = cols[c].campo == u"DATA"_s
                                          ? v.toDateTime().date().toString(u"dd/MM/yyyy"_s)
                                      : cols[c].mascara.isEmpty()
                                          ? v.toString().trimmed()
                                          : formatFloat(u"#,##0.00"_s, v.toDouble());
                grade.setItem(r, c, new QTableWidgetItem(texto));
            }
        // The name is fixed, so each export uses the same path in the application's home folder.
        const QString arquivo = homePath(u"exportgrid.slk"_s);
        ui::exportGrid(grade, ui::GridExportType::Sylk, arquivo);
        ui::openExportedFile(arquivo);
    } catch (const std::exception &e) {
        stbPainel0->setText(u"Erro!"_s);
        MensagemSistema(u"Erro ao exportar extrato! Msg.Original: "_s + errorMessage(e), u"E"_s);
        return;
    }
    stbPainel0->clear();
}

} // namespace tarvo::treasury
