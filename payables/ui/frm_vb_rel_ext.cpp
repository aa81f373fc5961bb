/*
 * Gathers the choices for an allowance statement, has the matching builder compute it and lays the
 * result out as a banded A4 document for preview. The first show runs FormShow, which reads the
 * company's parameters and the user's scope and fills the seller list; printing relies on those
 * flags and that list. The checked statement type decides which search button is enabled, and that
 * enabled state in turn picks the search to open. Printing goes through the base check, the seller
 * rule and the filter check in that order and stops at the first that fails.
 */
#include "payables/ui/frm_vb_rel_ext.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/ui/frm_pesq_descricao.h"
#include "payables/ui/frm_pesq_extrato_verba.h"
#include "payables/verba_comercial.h"
#include "payables/verba_relatorio.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

// Works on texts already prepared in e, so one layout serves all variants: the columns become
// fields named C0, C1 and so on, and each line becomes a row with the same keys. An empty conta
// drops both the account and the period from the title.
report::Document MontaRelatorioExtratoVerba(const ExtratoVerbaImpresso &e, const QString &conta,
                                            const QString &periodo, const QDateTime &emissao)
{
    using report::Align;
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    report::BandReport r(
        report::PageSetup::a4(e.paisagem ? report::Orientation::Landscape
                                         : report::Orientation::Portrait)
            .margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    QStringList linha2;
    for (const QString &t : {e.vendedor, e.escolhido})
        if (!t.isEmpty())
            linha2 << t;
    if (!e.saldoAnterior.isEmpty())
        linha2 << u"Saldo Anterior: "_s + e.saldoAnterior;
    if (!conta.isEmpty())
        linha2 << u"Conta: "_s + conta << periodo;
    report::Band &cabecalho = r.pageHeader();
    const double titulos = report::putStandardHeader(
        cabecalho, largura, {empresa.corporateName, e.titulo, linha2.join(u"    "_s), emissao});
    // The headings start 1 mm under the title block, and the header ends 6 mm below that point to
    // leave room for the rule drawn at 5 mm.
    const double colunasMm = titulos + 1;
    cabecalho.height(colunasMm + 6);
    r.detail().height(5);
    // Relative widths, equal when the variant gives none.
    double soma = 0;
    // larguras may be shorter than colunas; a missing entry counts as 1. With widths 2, 1 and 1
    // the sum is 4, and on the landscape page's 284.3 mm (297 less two margins of 6.35) the first
    // column gets 142.15 mm and the others 71.075 mm each. Without columns the sum stays 0, but
    // then the loop that divides by it does not run.
    for (qsizetype c = 0; c < e.colunas.size(); ++c)
        soma += e.larguras.value(c, 1.0);
    const report::Font negrito = report::reportFont(9, true);
    const report::Font normal = report::reportFont(8);
    double x = 0;
    for (qsizetype c = 0; c < e.colunas.size(); ++c) {
        const double w = largura * e.larguras.value(c, 1.0) / soma;
        // The heading's prefix alone decides the alignment, so an amount column renamed to start
        // with anything else would print flush left.
        const bool valor = e.colunas[c].startsWith(u"Vlr"_s) || e.colunas[c].startsWith(u"Saldo"_s);
        const Align a = valor ? Align::Right : Align::Left;
        // Amounts end short of the next column's text.
        const double util = valor ? w - 3 : w - 1;
        cabecalho.text(x, colunasMm, e.colunas[c], negrito, a, util);
        r.detail().field(x, 0.5, util, u"C%1"_s.arg(c), QString(), a, normal);
        x += w;
    }
    cabecalho.line(0, colunasMm + 5, largura, colunasMm + 5);
    QStringList resumo = e.resumo;
    // Only a statement with a balance column shows the closing balance, ahead of its own summary
    // lines. It has to be added before the band's height is computed from the number of lines.
    if (e.colunaSaldo >= 0)
        resumo.prepend(u"Saldo Atual: "_s + e.saldoAtual);
    // Three summary lines make the band 17 mm high, with the texts at 2, 7 and 12 mm.
    r.summary().height(2 + 5.0 * double(resumo.size())).line(0, 1, largura, 1);
    for (qsizetype i = 0; i < resumo.size(); ++i)
        r.summary().text(0, 2 + 5.0 * double(i), resumo[i], negrito, Align::Right, largura);
    r.pageFooter().height(6).line(0, 1, largura, 1).pageNumber(0, 1.5, largura,
                                                               report::pageOfPagesPattern());
    report::ReportRun run(r);
    for (const QStringList &linha : e.linhas) {
        report::Row row;
        // Stops at the shorter of line and columns: a short line leaves its last fields without a
        // value, and surplus cells are dropped because no field exists for them.
        for (qsizetype c = 0; c < linha.size() && c < e.colunas.size(); ++c)
            row.insert(u"C%1"_s.arg(c), linha[c]);
        run.addRow(row);
    }
    return run.finish();
}

namespace {

QRadioButton *opcao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QRadioButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Starts disabled because the enabled state also records which search applies;
// HabilitaBotoesPesquisa switches it on together with its radio button.
QPushButton *botaoPesquisa(QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(u"..."_s, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(u"Localizar (Ctrl+L)"_s);
    b->setFixedWidth(32);
    b->setEnabled(false);
    return b;
}

} // namespace

TfrmVbRelExt::TfrmVbRelExt(db::Database &db, QWidget *parent) : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"TfrmVbRelExt"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    dblckPesqVendedor = new QComboBox(criterios);
    dblckPesqVendedor->setObjectName(u"dblckPesqVendedor"_s);
    dblckPesqVendedor->setMinimumWidth(280);
    form->addRow(u"Vendedor:"_s, dblckPesqVendedor);
    dblckPesqVendedor->installEventFilter(this);
    cbbContaVerba = new QComboBox(criterios);
    cbbContaVerba->setObjectName(u"cbbContaVerba"_s);
    cbbContaVerba->addItems({u"TODAS"_s, u"V - VERBA"_s, u"E - EMPRESA"_s, u"I - INADIMPLÊNCIA"_s,
                             u"R - REPRESENTANTE"_s});
    form->addRow(u"Conta:"_s, cbbContaVerba);
    auto *extrato = new QGroupBox(u"Extrato"_s, criterios);
    extrato->setObjectName(u"rgExtrato"_s);
    auto *tipos = new QGridLayout(extrato);
    rbSin = opcao(extrato, "rbSin", u"Sintético"_s);
    rbSinII = opcao(extrato, "rbSinII", u"Sintético II"_s);
    rbAna = opcao(extrato, "rbAna", u"Analítico"_s);
    rbAnaCli = opcao(extrato, "rbAnaCli", u"Analítico Cliente"_s);
    rbAnaProd = opcao(extrato, "rbAnaProd", u"Analítico Produto"_s);
    rbAnaCla = opcao(extrato, "rbAnaCla", u"Analítico Classe"_s);
    btnPesqCli = botaoPesquisa(extrato, "btnPesqCli");
    btnPesqProd = botaoPesquisa(extrato, "btnPesqProd");
    btnPesqCla = botaoPesquisa(extrato, "btnPesqCla");
    // Checked before the toggled handlers are connected, so none of them runs here. The state
    // already fits: the search buttons start disabled and the result is empty.
    rbSin->setChecked(true);
    tipos->addWidget(rbSin, 0, 0);
    tipos->addWidget(rbSinII, 1, 0);
    tipos->addWidget(rbAna, 2, 0);
    tipos->addWidget(rbAnaCli, 0, 1);
    tipos->addWidget(btnPesqCli, 0, 2);
    tipos->addWidget(rbAnaProd, 1, 1);
    tipos->addWidget(btnPesqProd, 1, 2);
    tipos->addWidget(rbAnaCla, 2, 1);
    tipos->addWidget(btnPesqCla, 2, 2);
    form->addRow(extrato);
    edtResPesq = new QLineEdit(criterios);
    edtResPesq->setObjectName(u"edtResPesq"_s);
    edtResPesq->setReadOnly(true);
    form->addRow(QString(), edtResPesq);
    // A change of type emits toggled for the button released as well as for the one pressed.
    // Reacting only to the checked one keeps the released button from undoing the new state.
    for (QRadioButton *b : {rbSin, rbSinII, rbAna})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                HabilitaBotoesPesquisa(nullptr);
        });
    for (const auto &par : {std::pair{rbAnaCli, btnPesqCli}, std::pair{rbAnaProd, btnPesqProd},
                            std::pair{rbAnaCla, btnPesqCla}}) {
        // Copied out of the pair because the lambda outlives the loop and must hold the button's
        // pointer itself, not a reference to par.
        QPushButton *pesquisa = par.second;
        connect(par.first, &QRadioButton::toggled, this, [this, pesquisa](bool marcado) {
            if (marcado)
                HabilitaBotoesPesquisa(pesquisa);
        });
        connect(pesquisa, &QPushButton::clicked, this, [this] { actLocalizarExecute(); });
    }
    connect(actLocalizar, &QAction::triggered, this, [this] { actLocalizarExecute(); });
}

bool TfrmVbRelExt::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Del empties the seller.
    if (watched == dblckPesqVendedor && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            // Index -1 makes currentData invalid, which toInt turns into 0, the value the rest of
            // the window reads as no seller.
            dblckPesqVendedor->setCurrentIndex(-1);
            // Consumes the key, so the combo does not handle it as well.
            return true;
        }
    }
    return TfrmTempRel::eventFilter(watched, event);
}

// Takes nullptr to disable all three, for the types without a search. The result is emptied too,
// because a customer picked earlier must not be used as a product or class.
void TfrmVbRelExt::HabilitaBotoesPesquisa(QPushButton *ativo)
{
    for (QPushButton *b : {btnPesqCli, btnPesqProd, btnPesqCla})
        b->setEnabled(b == ativo);
    LimpaResultadoPesquisa();
}

void TfrmVbRelExt::LimpaResultadoPesquisa()
{
    edtResPesq->clear();
}

void TfrmVbRelExt::executa(QDialog &dialogo)
{
    if (abrePesquisa)
        abrePesquisa(dialogo);
    else
        dialogo.exec();
}

// Reached from the action as well as from the three buttons, so it finds the search by the enabled
// button; HabilitaBotoesPesquisa leaves at most one on. With none enabled the call does nothing.
void TfrmVbRelExt::actLocalizarExecute()
{
    QString escolhido;
    if (btnPesqCli->isEnabled()) {
        const int vendedor = dblckPesqVendedor->currentData().toInt();
        if (vendedor <= 0) {
            MensagemSistema(u"Informe um vendedor!"_s, u"I"_s);
            dblckPesqVendedor->setFocus();
            return;
        }
        // The dialog lives only in this block, so the chosen text has to be copied out before the
        // block ends.
        TfrmPesqCli pesquisa(db_, vendedor, this);
        executa(pesquisa);
        escolhido = pesquisa.TextoEscolhido();
    } else if (btnPesqProd->isEnabled()) {
        TfrmPesqProd pesquisa(db_, this);
        executa(pesquisa);
        escolhido = pesquisa.TextoEscolhido();
    } else if (btnPesqCla->isEnabled()) {
        TfrmPesqClasse pesquisa(db_, this);
        executa(pesquisa);
        escolhido = pesquisa.TextoEscolhido();
    } else {
        return;
    }
    // Closed without taking a row: the chosen text stays.
    if (!escolhido.isEmpty())
        edtResPesq->setText(escolhido);
}

QString TfrmVbRelExt::Caption()
{
    return u":: Relatório Extrato :: "_s;
}

void TfrmVbRelExt::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        // Set before FormShow, so that neither a failed load nor a show event arriving while its
        // message is open starts the load again. Spontaneous events, such as restoring a minimised
        // window, do not count as a first show.
        mostrada_ = true;
        // Qt does not support exceptions leaving an event handler, so a failed load has to end
        // here as a message.
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
}

void TfrmVbRelExt::FormShow()
{
    // Any value other than 1 means one undivided allowance: account and dates are locked here, and
    // ImprimeExtrato leaves both out of the title.
    porConta_ = LeParametrosVerba(db_, db::currentCompany()).TIPO_COMP_VERBA == 1;
    cbbContaVerba->setEnabled(porConta_);
    mskDtIni->setEnabled(porConta_);
    mskDtFim->setEnabled(porConta_);
    ckbSYSPerObrigatorio->setChecked(porConta_);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // Emptied first, so a repeated call does not double the list.
    dblckPesqVendedor->clear();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    // Case and surrounding spaces are ignored. The flag is kept for printing, where it demands a
    // seller and limits what "Sintético II" lists.
    restrito_ = scope.habVisSuper.trimmed().toUpper() == u"S"_s;
    for (const app::LookupItem &item : app::ComboVendedoresAtivos(db_, scope, false))
        dblckPesqVendedor->addItem(item.text, item.code);
    if (dblckPesqVendedor->count() == 0)
        MensagemSistema(u"Não foi encontrado nenhum vendedor para o filtro!"_s, u"I"_s);
    dblckPesqVendedor->setCurrentIndex(dblckPesqVendedor->count() > 0 ? 0 : -1);
}

// A text passes at once, since changing the type empties the field and whatever is there belongs
// to the checked type. The types without a search leave falta empty and pass as well.
bool TfrmVbRelExt::ValidaFiltroAnalitico()
{
    if (!edtResPesq->text().isEmpty())
        return true;
    QString falta;
    if (rbAnaCli->isChecked())
        falta = u"Não foi informado o Cliente!"_s;
    else if (rbAnaProd->isChecked())
        falta = u"Não foi informado o Produto!"_s;
    else if (rbAnaCla->isChecked())
        falta = u"Não foi informada a Classe!"_s;
    if (falta.isEmpty())
        return true;
    MensagemSistema(falta, u"I"_s);
    return false;
}

bool TfrmVbRelExt::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // A restricted user prints one of his sellers; "Sintético II" takes none.
    if (restrito_ && !rbSinII->isChecked() && dblckPesqVendedor->currentData().toInt() <= 0) {
        // The seller code is 0 both when the list is empty and after Ctrl+Del, so either case is
        // refused here.
        stbPainel0->clear();
        MensagemSistema(u"Informe um vendedor!"_s, u"I"_s);
        dblckPesqVendedor->setFocus();
        return false;
    }
    if (!ValidaFiltroAnalitico()) {
        stbPainel0->clear();
        return false;
    }
    try {
        ImprimeExtrato();
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), u"E"_s);
        return false;
    }
    return true;
}

void TfrmVbRelExt::ImprimeExtrato()
{
    FiltroRelatorioVerba f;
    // No selection gives 0, and a negative code is raised to 0 too, so the builders receive a
    // single value for no seller.
    f.vendedor = std::max(0, dblckPesqVendedor->currentData().toInt());
    // Takes everything after the first hyphen: "7 - SUL-OESTE" gives "SUL-OESTE". A text without a
    // hyphen gives an empty name.
    f.nomeVendedor = dblckPesqVendedor->currentText().section(QLatin1Char('-'), 1).trimmed();
    f.porConta = porConta_;
    f.textoConta = cbbContaVerba->currentText();
    // A date that cannot be read becomes a null QDate rather than an error.
    f.inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    f.fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    const int company = db::currentCompany();
    const QString escolhido = edtResPesq->text();
    ExtratoVerbaImpresso e;
    if (rbSinII->isChecked()) {
        // Unset means no limit, while a restricted user with an empty combo passes a set but empty
        // list, so the two must stay distinct. The codes come from the combo, hence whatever
        // FormShow loads there decides which sellers are listed.
        std::optional<QList<int>> somente;
        if (restrito_) {
            somente.emplace();
            for (int i = 0; i < dblckPesqVendedor->count(); ++i)
                somente->append(dblckPesqVendedor->itemData(i).toInt());
        }
        e = MontaExtratoSinteticoIIVerba(db_, company, f, somente);
    } else if (rbAna->isChecked()) {
        e = MontaExtratoAnaliticoVerba(db_, company, f);
    } else if (rbAnaCli->isChecked()) {
        e = MontaExtratoAnaliticoRecorteVerba(db_, company, f, RecorteExtratoVerba::Cliente,
                                              escolhido);
    } else if (rbAnaProd->isChecked()) {
        e = MontaExtratoAnaliticoRecorteVerba(db_, company, f, RecorteExtratoVerba::Produto,
                                              escolhido);
    } else if (rbAnaCla->isChecked()) {
        e = MontaExtratoAnaliticoRecorteVerba(db_, company, f, RecorteExtratoVerba::Classe,
                                              escolhido);
    } else {
        // Only rbSin is left here, as the radio buttons exclude one another and one starts
        // checked.
        e = MontaExtratoSinteticoVerba(db_, company, f);
    }
    // Uses the typed texts, not the parsed dates, and reaches the paper only along with an
    // account.
    const QString periodo = u"Período: "_s + mskDtIni->text() + u" até "_s + mskDtFim->text();
    stbPainel0->clear();
    report::ShowPreview(MontaRelatorioExtratoVerba(e, porConta_ ? f.textoConta : QString(),
                                                   periodo, db_.serverDateTime()),
                        Caption(), this);
}

} // namespace tarvo::payables
