/*
 * Takes a branch and month from the form to a printed balance sheet: the month's status is read
 * again, earlier closings are checked, a job loads the lines and works out the balances, and a
 * band report built from both goes to the preview. A requested closing is written last, with the
 * same current balance that was printed. Branch and month are read from the widgets when needed,
 * while status_ holds the status text shared by the label and the print. The opening dialog saves
 * a first balance and reports back through salvo(), which decides whether printing goes on.
 */
#include "treasury/ui/rpt_balanco_patrimonial.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "treasury/balanco_patrimonial.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The editor shows month and year but still holds a full date, whose day starts as today's.
// Whoever reads it must take the month and year alone, as periodo() and btnSalvarClick() do.
QDateEdit *editPeriodo(QWidget *pai)
{
    auto *d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(u"wwdtpPeriodo"_s);
    d->setDisplayFormat(u"MM/yyyy"_s);
    return d;
}

report::Font fonte(double pontos, bool negrito = false)
{
    report::Font f;
    f.pointSize = pontos;
    f.bold = negrito;
    return f;
}

// For amounts placed as finished text in a band, such as the summary lines. Amounts printed
// through a field or a sum take a number mask instead, so a change of decimals has to be made in
// both places.
QString valor(double v)
{
    return localeBrasil().toString(v, 'f', 2);
}

// Texts the page header prints, copied from the window by the caller so that relatorio() needs no
// widget.
struct TextosBalanco {
    QString filial, status, tipoData;
};

// The balance routine's lines by section; a line without code starts at the margin, one
// without description prints no value.
void detalhe(report::BandReport &r)
{
    r.detail()
        .height(4.5)
        .field(4, 0, 20, u"CODIGO"_s, {}, report::Align::Right, fonte(8))
        .named(u"codigo"_s)
        .field(28, 0, 110, u"DESCRICAO"_s, {}, report::Align::Left, fonte(8))
        .named(u"descricao"_s)
        .field(150, 0, 40, u"VALOR"_s, u"#,0.00;-#,0.00"_s, report::Align::Right, fonte(8))
        .named(u"valor"_s)
        .beforePrint([](report::Band &band, const report::Row &row) {
            // An empty or non-numeric code converts to 0 and counts as no code. A row with code 15
            // prints it and puts the description at 28 mm; a row with code 0 hides it and moves
            // the description to 4 mm. Position and visibility are assigned for both cases, so a
            // setting made for one row cannot carry over to the next.
            const bool codigo = row.value(u"CODIGO"_s).toInt() != 0;
            band.show(u"codigo"_s, codigo);
            band.item(u"descricao"_s)->element.xMm = codigo ? 28 : 4;
            band.show(u"valor"_s, !row.value(u"DESCRICAO"_s).toString().trimmed().isEmpty());
        });
}

// Lays out the bands first and feeds the rows afterwards. The detail lines and the accumulated
// profit come from linhas, the other three summary balances and the period from b, so both must
// belong to the same branch and month.
report::Document relatorio(const BalancoMes &b, const db::RowSet &linhas, const TextosBalanco &t)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &h = r.pageHeader();
    h.height(34);
    h.text(0, 0, u":: ERP - Tarvo ::"_s, fonte(8, true));
    h.pageNumber(130, 0, 60, u"Página    : %1"_s, report::Align::Left, fonte(8));
    h.text(130, 4, u"Emissão   : "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s), fonte(8));
    h.text(0, 9, u":: Balanço Patrimonial ::"_s, fonte(12, true));
    h.text(0, 16, u"Filial : "_s + t.filial, fonte(8));
    h.text(0, 20,
           u"Período   : "_s + b.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
               b.fim.toString(u"dd/MM/yyyy"_s),
           fonte(8));
    h.text(0, 24, u"Status Fechamento do Saldo do Período: "_s + t.status, fonte(8));
    h.text(0, 28, u"Tipo Data : "_s + t.tipoData, fonte(8));
    h.line(0, 33, 190, 33);
    // Rows with the same TIPO share a heading and a subtotal of VALOR. The rows are added below in
    // the order the query returned them and nothing here sorts them, so the grouping relies on
    // that order.
    r.setGroup(u"TIPO"_s).keepTogether = true;
    r.groupHeader().height(6).field(0, 1, 100, u"TIPO"_s, {}, report::Align::Left, fonte(9, true));
    detalhe(r);
    r.groupFooter().height(6).line(120, 0.5, 190, 0.5);
    r.groupFooter().text(110, 1, u"TOTAL :"_s, fonte(8, true));
    r.groupFooter().sum(150, 1, 40, u"VALOR"_s, u"#,0.00;-#,0.00"_s, fonte(8, true));
    report::Band &s = r.summary();
    // LUCRO is a figure of the whole result, read from the first row, not a sum made here. The
    // other three are taken as calculated in b.
    const std::pair<QString, double> resumo[] = {
        {u"LUCRO ACUMULADO NO PERÍODO :"_s, linhas.value(0, u"LUCRO"_s).toDouble()},
        {u"Saldo acumulado anterior  :"_s, b.saldoAnterior},
        {u"Lucro/prejuízo do período :"_s, b.resultado},
        {u"Saldo acumulado atual     :"_s, b.saldoAtual}};
    // The band's height follows from the number of lines: four lines of 5 mm starting at 3 leave y
    // at 23, and the height becomes 25. A line added to resumo makes the band grow by itself.
    double y = 3;
    for (const auto &[texto, v] : resumo) {
        s.text(60, y, texto, fonte(9, true));
        s.text(150, y, valor(v), fonte(9, true), report::Align::Right, 40);
        y += 5;
    }
    s.height(y + 2);
    report::ReportRun run(r);
    // The row is rebuilt with the four names the bands refer to. VALOR goes in as a double so that
    // the group footer has a number to add; a null value counts as 0.
    for (int i = 0; i < linhas.size(); ++i)
        run.addRow({{u"TIPO"_s, linhas.value(i, u"TIPO"_s)},
                    {u"CODIGO"_s, linhas.value(i, u"CODIGO"_s)},
                    {u"DESCRICAO"_s, linhas.value(i, u"DESCRICAO"_s)},
                    {u"VALOR"_s, linhas.value(i, u"VALOR"_s).toDouble()}});
    return run.finish();
}

QString usuarioAtual()
{
    return NomeUsuarioCaixa();
}

} // namespace

TfrmFechtoInicialBalancoPatrimonial::TfrmFechtoInicialBalancoPatrimonial(db::Database &db,
                                                                         QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmFechtoInicialBalancoPatrimonial"_s);
    setWindowTitle(u":: Balanço Patrimonial - Fechamento Inicial ::"_s);
    setModal(true);
    // With these flags the title bar carries no close button, so the user leaves by Salvar,
    // Cancelar or the Esc key. Esc goes through reject() and leaves salvo_ at its initial false.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *form = new QFormLayout(this);
    // The branch box starts empty; the code that opens the dialog must add the branch before
    // showing it.
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    wwdtpPeriodo = editPeriodo(this);
    cxedtSaldoAcumulado = new QLineEdit(u"0,00"_s, this);
    cxedtSaldoAcumulado->setObjectName(u"cxedtSaldoAcumulado"_s);
    // Accepts an optional minus sign, up to 15 digits or dots, then a comma with up to two
    // decimals: "-1.234,56" passes and "1,234" does not. An empty text and a lone "-" also match,
    // so the validator does not guarantee a number.
    cxedtSaldoAcumulado->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"-?[0-9.]{0,15}(,[0-9]{0,2})?"_s), cxedtSaldoAcumulado));
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Período"_s, wwdtpPeriodo);
    form->addRow(u"Saldo Acumulado"_s, cxedtSaldoAcumulado);
    auto *botoes = new QHBoxLayout;
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    form->addRow(botoes);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmFechtoInicialBalancoPatrimonial::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        salvo_ = false;
        reject();
    });
}

// Saves the opening balance and closes the dialog only on success. On an error the dialog stays
// open with the typed values, and salvo_ stays false.
void TfrmFechtoInicialBalancoPatrimonial::btnSalvarClick()
{
    const QDate p = wwdtpPeriodo->date();
    QString texto = cxedtSaldoAcumulado->text();
    // The thousands dots are dropped before the conversion, so "1.234,56" is read as "1234,56" and
    // gives 1234.56. A text that is no number gives 0.
    texto.remove(u'.');
    const double saldo = localeBrasil().toDouble(texto);
    try {
        // The branch code is the part of the item's text before the first dash: "3-Centro" gives
        // 3. The item's text must therefore begin with the code, because the data stored with the
        // item is not used here.
        GravaFechamentoInicialBalanco(db_, db::currentCompany(),
                                      cbbFilial->currentText().section(u'-', 0, 0).toInt(),
                                      {p.month(), p.year()}, saldo, usuarioAtual(),
                                      QDate::currentDate());
    } catch (const Error &e) {
        // Refusals by a business rule and technical failures arrive as the same Error type and are
        // told apart by their wording. A refusal is shown as it is, as information; the rest is
        // shown as an error with a prefix. Rewording one of these messages where it is raised
        // means changing it here too, otherwise the user sees a refusal as a failure. The focus
        // depends on the same text: the balance field when the balance is missing, the period
        // otherwise.
        const bool regra = e.message().startsWith(u"Não é possível"_s) ||
                           e.message().startsWith(u"O período do saldo"_s) ||
                           e.message() == u"Informe o Saldo Acumulado!"_s;
        MensagemSistema(regra ? e.message()
                              : u"ERRO ao inserir fechamento inicial!\rMsg.Original: "_s +
                                    e.message(),
                        regra ? u"I"_s : u"E"_s);
        (e.message() == u"Informe o Saldo Acumulado!"_s ? static_cast<QWidget *>(cxedtSaldoAcumulado)
                                                       : wwdtpPeriodo)
            ->setFocus();
        return;
    }
    salvo_ = true;
    accept();
}

TrptrelBalancoPatrimonial::TrptrelBalancoPatrimonial(QWidget *parent)
    : TrptrelBalancoPatrimonial(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelBalancoPatrimonial::TrptrelBalancoPatrimonial(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelBalancoPatrimonial"_s);
    // Qt deletes the window when it is closed, so it must be created with new and its pointer not
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    // The answer comes from salvo(), which turns true only after the balance was stored, and not
    // from the result of exec().
    abreFechamentoInicial = [](TfrmFechtoInicialBalancoPatrimonial &d) {
        d.exec();
        return d.salvo();
    };
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    wwdtpPeriodo = editPeriodo(this);
    auto *linha = new QHBoxLayout;
    chkFecharPeriodo = new QCheckBox(u"Fechar Período "_s, this);
    chkFecharPeriodo->setObjectName(u"chkFecharPeriodo"_s);
    cxbtnInfo = new QPushButton(u"?"_s, this);
    cxbtnInfo->setObjectName(u"cxbtnInfo"_s);
    cxbtnInfo->setMaximumWidth(32);
    linha->addWidget(wwdtpPeriodo);
    linha->addWidget(chkFecharPeriodo);
    linha->addWidget(cxbtnInfo);
    linha->addStretch();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Período"_s, linha);
    form->addRow(u"Status"_s, lblStatus);
    layout->addLayout(form);
    auto *caixa = new QGroupBox(u"Tipo da Data"_s, this);
    auto *opcoes = new QVBoxLayout(caixa);
    wwrdgTipoData = new QButtonGroup(caixa);
    // The button ids are data, not just positions: checkedId() is passed to CalculaBalancoMes() as
    // the date type. Reordering the options must keep 0 for the order date and 1 for the delivery
    // date.
    for (const auto &[id, texto] : {std::pair{0, u"Data do Pedido"}, {1, u"Data de Entrega"}}) {
        auto *r = new QRadioButton(QString::fromUtf16(texto), caixa);
        opcoes->addWidget(r);
        wwrdgTipoData->addButton(r, id);
    }
    wwrdgTipoData->button(1)->setChecked(true);
    layout->addWidget(caixa);
    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbStatus = new QStatusBar(this);
    layout->addWidget(stbStatus);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { actImprimirExecute(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // editingFinished fires when the user finishes an entry, not at each keystroke, so the status
    // query does not run for half-typed months. It does not fire on setDate() either, so code that
    // sets the date has to call AtualizaStatus() itself.
    connect(wwdtpPeriodo, &QDateEdit::editingFinished, this, [this] { AtualizaStatus(); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { AtualizaStatus(); });
    connect(cxbtnInfo, &QPushButton::clicked, this, [] {
        MensagemSistema(u"Ao fechar o período, o sistema armazenará o resultado contido em \"Saldo"
                        " acumulado atual\" para utilização em \"Saldo acumulado anterior\" no"
                        " período posterior a este fechamento.\rAo fechar um período, não é"
                        " possível reabrir o mesmo."_s,
                        u"I"_s);
    });
    resize(560, 320);
}

TrptrelBalancoPatrimonial::~TrptrelBalancoPatrimonial()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TrptrelBalancoPatrimonial::Caption()
{
    return u":: Balanço Patrimonial ::"_s;
}

// Loads the branches on the first show and not in the constructor. Qt also calls this when a
// hidden window is shown again, and mostrado_ keeps the user's choices from being reset then.
void TrptrelBalancoPatrimonial::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    {
        // Filling the box and choosing its first item change the current index, and each change
        // would run the status query. The signals are held back for this block, and one
        // AtualizaStatus() follows once branch and date are both set.
        const QSignalBlocker quieto(cbbFilial);
        PreencheFiliaisCaixa(db_, cbbFilial);
        cbbFilial->setCurrentIndex(0);
    }
    wwdtpPeriodo->setDate(QDate::currentDate());
    AtualizaStatus();
}

// Reads the code stored with the item, not its text. With no item selected the result is 0.
int TrptrelBalancoPatrimonial::filial() const
{
    return cbbFilial->currentData().toInt();
}

MesAno TrptrelBalancoPatrimonial::periodo() const
{
    return {wwdtpPeriodo->date().month(), wwdtpPeriodo->date().year()};
}

// Reads the status of the chosen month and sets the closing box to match: an open month enables
// it, a closed one disables and unticks it. If the query fails the box is disabled too, as closing
// must not be offered for a month whose state is unknown.
void TrptrelBalancoPatrimonial::AtualizaStatus()
{
    try {
        const StatusPeriodoBalanco s =
            StatusFechamentoBalanco(db_, db::currentCompany(), filial(), periodo());
        status_ = s.texto;
        chkFecharPeriodo->setEnabled(!s.fechado);
        if (s.fechado)
            chkFecharPeriodo->setChecked(false);
    } catch (const Error &e) {
        chkFecharPeriodo->setEnabled(false);
        MensagemSistema(u"ERRO ao pesquisar fechamento do período atual!\rMsg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
    lblStatus->setText(status_);
}

// Decides whether printing may go on. Without an earlier closing there are four ways out: an
// opening balance saved goes on to the refusal check, a cancelled dialog stops, declining with the
// closing box ticked stops with a message, and declining without it prints at once. That last case
// returns before RecusaImpressaoBalanco(), which is asked only when a closing exists.
bool TrptrelBalancoPatrimonial::verificaFechamentos(const QString &usuario)
{
    const int empresa = db::currentCompany();
    if (!UltimoFechamentoBalanco(db_, empresa, filial())) {
        if (ConfirmacaoSistema(usuario + u", não existe fechamento anterior para a filial"
                                         " selecionada.\rDeseja incluir um fechamento inicial? O"
                                         " fechamento é importante para a emissão do"
                                         " relatório."_s,
                               u"S"_s)) {
            TfrmFechtoInicialBalancoPatrimonial d(db_, this);
            // The dialog gets just the window's current branch, so the opening balance cannot be
            // saved for another one. Its text is passed whole because btnSalvarClick() takes the
            // code from it.
            d.cbbFilial->addItem(cbbFilial->currentText(), filial());
            if (!abreFechamentoInicial(d))
                return false;
        } else if (chkFecharPeriodo->isChecked()) {
            MensagemSistema(usuario + u", não é possível fechar o período através do relatório"
                                      " sem um fechamento inicial!"_s,
                            u"I"_s);
            return false;
        } else {
            return true;
        }
    }
    if (const QString r = RecusaImpressaoBalanco(db_, empresa, filial(), periodo(), usuario);
        !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return false;
    }
    return true;
}

bool TrptrelBalancoPatrimonial::actImprimirExecute()
{
    // The status on screen may be out of date, for instance if the month was closed from another
    // workstation. It is read again so that the closing box and the printed status reflect the
    // database.
    AtualizaStatus();
    const QString usuario = usuarioAtual();
    if (!verificaFechamentos(usuario))
        return false;
    // Both conditions are needed: a failed status query disables the box but does not clear its
    // tick, and such a tick must not close the month.
    const bool fechar = chkFecharPeriodo->isChecked() && chkFecharPeriodo->isEnabled();
    if (fechar && !ConfirmacaoSistema(usuario + u", ATENÇÃO!\r\rDeseja confirmar o fechamento do"
                                                " período?\rEssa ação é irreversível e salvará o"
                                                " saldo apurado neste período para utilização"
                                                " nos próximos."_s,
                                      u"S"_s))
        return false;
    stbStatus->showMessage(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    const int empresa = db::currentCompany();
    // The job fills b and linhas by reference. They are used only after concluido() is confirmed,
    // since a failed or cancelled job may have left one of them empty.
    BalancoMes b;
    db::RowSet linhas;
    const int tipoData = wwrdgTipoData->checkedId();
    const jobs::JobOutcome fim =
        jobs::runJob({.titulo = Caption(),
                      .trabalho =
                          [&](db::Database &, jobs::JobControl &) {
                              const MesAno p = periodo();
                              const QDate inicio(p.ano, p.mes, 1);
                              // The last day is found by going one month ahead and one day back,
                              // which handles month lengths and leap years: 01/02/2024 becomes
                              // 01/03/2024 and then 29/02/2024.
                              linhas = PRC_ERP_BALANCO_PATRIMONIAL(db_, empresa, filial(), inicio,
                                                                   inicio.addMonths(1).addDays(-1));
                              b = CalculaBalancoMes(db_, empresa, filial(), p, tipoData);
                          },
                      .banco = &db_});
    // A cancelled job also ends here, but without a message, since the user asked for it.
    if (!fim.concluido()) {
        stbStatus->clearMessage();
        if (fim.falhou())
            MensagemSistema(u"ERRO ao realizar pesquisa para relatório Balanço Patrimonial!\r"
                            "Msg.Original: "_s + fim.mensagem,
                            u"E"_s);
        return false;
    }
    stbStatus->clearMessage();
    // The printed status is the one read at the start, so a month being closed by this same run
    // still shows its state from before the closing.
    report::ShowPreview(relatorio(b, linhas,
                                  {cbbFilial->currentText(), status_,
                                   wwrdgTipoData->checkedButton()->text()}),
                        Caption(), this);
    if (!fechar)
        return true;
    try {
        // Month, year and balance come from b, the calculation just printed, and not from the
        // form. If the write fails the method returns false, although the report has already gone
        // to the preview.
        PRC_ERP_INSERE_TS_FECHAMENTO_BALANCO(db_, {.PCOD_EMP = empresa,
                                                   .PCOD_DIV = filial(),
                                                   .PMES = b.periodo.mes,
                                                   .PANO = b.periodo.ano,
                                                   .PSALDO = b.saldoAtual,
                                                   .PUSUARIO = usuario});
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao inserir fechamento!\rFilial: "_s + cbbFilial->currentText() +
                            u", período: "_s + b.periodo.texto() + u"\rMsg.Original: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    // Read again after the closing, so that the label shows the new state and a month now closed
    // can no longer be ticked.
    AtualizaStatus();
    return true;
}

} // namespace tarvo::treasury
