/*
 * Builds the filter form of the cheque report, turns the filters into the arguments of
 * PRC_ERP_TS_CONS_CHEQUES and previews the rows it returns. The constructor has the three monta
 * methods create the widgets, then fills the check lists and leaves just the first item of each
 * one ticked. Printing goes through ValidaFiltros first, which mends empty lists and refuses
 * inverted periods, then collects the header texts, and last calls Parametros for the routine. The
 * widgets hold all the filter state, so header and arguments are both read from them at the moment
 * of printing.
 */
#include "treasury/ui/frm_ts_consulta_chqs.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "treasury/ui/relatorios_cheques.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// Only the first item (all) stays checked.
void LimpaSelecaoCheckCombo(TRyCheckCombo *c)
{
    // Everything is unticked first so that item 0 ends up alone; a list without items simply stays
    // empty.
    c->unselectAll();
    if (c->itemCount() > 0)
        c->setChecked(0, true);
}

// Reads both date boxes whether or not the period is active, so the caller tests ativo first.
QString periodoTexto(const TfrmTS_ConsultaChqs::Periodo &p)
{
    return p.de->date().toString(u"dd/MM/yyyy"_s) + u" até "_s +
           p.ate->date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

TfrmTS_ConsultaChqs::TfrmTS_ConsultaChqs(QWidget *parent)
    : TfrmTS_ConsultaChqs(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTS_ConsultaChqs::TfrmTS_ConsultaChqs(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmTS_ConsultaChqs"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it must live on the heap and no pointer to it may
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The date pair inherited from the base form is hidden because this form has three periods of
    // its own. The casts give the braced list one common element type.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    // The lists must be created here before the fillers below run. All three must exist by then,
    // since a change in the status list reaches the return reason list as well.
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(montaListas());
    layout->addWidget(montaPeriodos());
    layout->addWidget(montaDados());
    layout->addStretch();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheCheckComboFiliais(db_, scope, true, true, cxckhbxFilial);
    PreencheCheckComboStatusCheque(db_, scope, u"C"_s, true, true, cxckhbxStatus);
    PreencheCheckComboAlineas(db_, u"C"_s, true, true, cxckhbxAlineaDev);
    // Whatever the fillers left ticked, the form opens with just the first item of each list.
    for (TRyCheckCombo *c : {cxckhbxFilial, cxckhbxStatus, cxckhbxAlineaDev})
        LimpaSelecaoCheckCombo(c);
    // Called by hand so that the return reason list starts enabled or disabled according to the
    // opening status text.
    cxckhbxStatusChange();
}

QString TfrmTS_ConsultaChqs::Caption()
{
    return u":: Consulta de Cheques ::"_s;
}

QWidget *TfrmTS_ConsultaChqs::montaListas()
{
    auto *w = new QWidget(body());
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    // Builds one row: label, check list and its "X" button. It captures the layout by reference,
    // which is fine because it is called only while this method runs.
    const auto lista = [&](int linha, const QString &rotulo, const QString &nome,
                           const QString &botao, const QString &dica) {
        auto *c = new TRyCheckCombo(w);
        c->setObjectName(nome);
        c->setMinimumWidth(320);
        auto *limpa = new QToolButton(w);
        limpa->setObjectName(botao);
        limpa->setText(u"X"_s);
        limpa->setToolTip(dica);
        // The list pointer is captured by value because the click comes long after this method has
        // returned. All three buttons recompute the state of the return reason list; for the
        // branch button that changes nothing, since the status text is the same.
        connect(limpa, &QToolButton::clicked, this, [this, c] {
            LimpaSelecaoCheckCombo(c);
            cxckhbxStatusChange();
        });
        grid->addWidget(new QLabel(rotulo, w), linha, 0);
        grid->addWidget(c, linha, 1);
        grid->addWidget(limpa, linha, 2);
        return c;
    };
    cxckhbxFilial = lista(0, u"Filial"_s, u"cxckhbxFilial"_s, u"cxbtnLimpaCbbFilial"_s,
                          u"Limpar Filiais selecionadas"_s);
    cxckhbxStatus = lista(1, u"Status"_s, u"cxckhbxStatus"_s, u"cxbtnLimpaCbbStatus"_s,
                          u"Limpar Status selecionados"_s);
    cxckhbxAlineaDev = lista(2, u"Alínea Devolução"_s, u"cxckhbxAlineaDev"_s,
                             u"cxbtnLimpaCbbAlinea"_s, u"Limpar Alíneas selecionadas"_s);
    grid->setColumnStretch(3, 1);
    // Connected only after the third list exists, because the slot touches cxckhbxAlineaDev.
    connect(cxckhbxStatus, &TRyCheckCombo::checkedChanged, this, [this] { cxckhbxStatusChange(); });
    return w;
}

QWidget *TfrmTS_ConsultaChqs::montaPeriodos()
{
    auto *w = new QWidget(body());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // Creates one group and stores its widgets in the given Periodo. The group box owns them;
    // Periodo only points to them.
    const auto periodo = [&](const QString &titulo, const QString &nome, Periodo &p) {
        auto *g = new QGroupBox(titulo, w);
        g->setObjectName(nome);
        auto *l = new QGridLayout(g);
        p.ativo = new QCheckBox(u"Ativo"_s, g);
        // The name comes from the group's: "grpPagamento" gives "grpPagamentoAtivo".
        p.ativo->setObjectName(nome + u"Ativo"_s);
        p.de = new QDateEdit(QDate::currentDate(), g);
        p.ate = new QDateEdit(QDate::currentDate(), g);
        for (QDateEdit *d : {p.de, p.ate}) {
            d->setDisplayFormat(u"dd/MM/yyyy"_s);
            d->setCalendarPopup(true);
        }
        l->addWidget(p.ativo, 0, 0, 1, 2);
        l->addWidget(new QLabel(u"De"_s, g), 1, 0);
        l->addWidget(p.de, 1, 1);
        l->addWidget(new QLabel(u"Até"_s, g), 2, 0);
        l->addWidget(p.ate, 2, 1);
        QDateEdit *ate = p.ate;
        // A new start date overwrites the end date, so code that sets a period must set the start
        // first. With the end on day 20, moving the start to day 5 leaves both on day 5. The end
        // box is the connection's context, which ends the connection along with it.
        connect(p.de, &QDateEdit::dateChanged, ate, [ate](const QDate &d) { ate->setDate(d); });
        h->addWidget(g);
    };
    periodo(u"Período de Pagamento"_s, u"grpPagamento"_s, pagamento);
    periodo(u"Período de Emissão"_s, u"grpEmissao"_s, emissao);
    periodo(u"Período de Movimento"_s, u"grpMovimento"_s, movimento);
    auto *opcoes = new QVBoxLayout;
    ckbSomenteEmitidos = new QCheckBox(u"Somente Emitidos"_s, w);
    ckbVinculadosCR = new QCheckBox(u"Vinculados ao Contas a Receber"_s, w);
    ckbVinculadosCP = new QCheckBox(u"Vinculados ao Contas a Pagar"_s, w);
    // These captions are also the option texts printed in the report header, so rewording one
    // changes the report too.
    for (QCheckBox *c : {ckbSomenteEmitidos, ckbVinculadosCR, ckbVinculadosCP})
        opcoes->addWidget(c);
    h->addLayout(opcoes);
    h->addStretch();
    return w;
}

QWidget *TfrmTS_ConsultaChqs::montaDados()
{
    auto *w = new QWidget(body());
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *bancarios = new QGroupBox(u"Dados Bancários"_s, w);
    auto *b = new QGridLayout(bancarios);
    // Limits only the length; there is no validator, so letters and punctuation are accepted in
    // every one of these boxes.
    const auto edit = [](QWidget *pai, const QString &nome, int tamanho) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(nome);
        e->setMaxLength(tamanho);
        return e;
    };
    edtBanco = edit(bancarios, u"edtBanco"_s, 3);
    edtAgencia = edit(bancarios, u"edtAgencia"_s, 20);
    edtConta = edit(bancarios, u"edtConta"_s, 30);
    b->addWidget(new QLabel(u"Banco"_s, bancarios), 0, 0);
    b->addWidget(edtBanco, 0, 1);
    b->addWidget(new QLabel(u"Agência"_s, bancarios), 1, 0);
    b->addWidget(edtAgencia, 1, 1);
    b->addWidget(new QLabel(u"C / C"_s, bancarios), 2, 0);
    b->addWidget(edtConta, 2, 1);
    auto *pessoa = new QGroupBox(u"Dados Pessoa"_s, w);
    auto *p = new QGridLayout(pessoa);
    edtNome = edit(pessoa, u"edtNome"_s, 50);
    edtNome->setMinimumWidth(260);
    edtCpf = edit(pessoa, u"edtCpf"_s, 50);
    ckbNomeSemelhanca = new QCheckBox(u"Por Semelhança"_s, pessoa);
    ckbNomeSemelhanca->setObjectName(u"ckbNomeSemelhanca"_s);
    ckbCpfSemelhanca = new QCheckBox(u"Por Semelhança"_s, pessoa);
    ckbCpfSemelhanca->setObjectName(u"ckbCpfSemelhanca"_s);
    p->addWidget(new QLabel(u"Nome"_s, pessoa), 0, 0);
    p->addWidget(edtNome, 0, 1);
    p->addWidget(ckbNomeSemelhanca, 0, 2);
    p->addWidget(new QLabel(u"CPF / CNPJ"_s, pessoa), 1, 0);
    p->addWidget(edtCpf, 1, 1);
    p->addWidget(ckbCpfSemelhanca, 1, 2);
    h->addWidget(bancarios);
    h->addWidget(pessoa, 1);
    return w;
}

void TfrmTS_ConsultaChqs::cxckhbxStatusChange()
{
    const QString s = cxckhbxStatus->text().toUpper();
    // A substring test, so either entry is enough whatever else the status text holds. The list is
    // only disabled, not cleared: its ticks survive and count again once it is enabled.
    cxckhbxAlineaDev->setEnabled(s.contains(u"T-TODOS"_s) || s.contains(u"4-DEVOLVIDO"_s));
}

// Mends what it can and refuses the rest: an empty list falls back to its first item, while an
// inverted period stops the report with a message.
bool TfrmTS_ConsultaChqs::ValidaFiltros()
{
    for (TRyCheckCombo *c : {cxckhbxFilial, cxckhbxStatus})
        if (c->checkedData().isEmpty())
            LimpaSelecaoCheckCombo(c);
    // A disabled reason list is left alone, because Parametros does not read it then.
    if (cxckhbxAlineaDev->isEnabled() && cxckhbxAlineaDev->checkedData().isEmpty())
        LimpaSelecaoCheckCombo(cxckhbxAlineaDev);
    // This order decides which period is reported when several are wrong: payment, movement, then
    // emission.
    for (const Periodo *p : {&pagamento, &movimento, &emissao}) {
        if (!p->ativo->isChecked())
            continue;
        // Equal dates pass, so a period of a single day is valid.
        if (p->ate->date() < p->de->date()) {
            MensagemSistema(u"A data inicial é maior que a data final!"_s, u"I"_s);
            p->de->setFocus();
            return false;
        }
    }
    return true;
}

// Checks nothing itself; actImprimirExecute runs ValidaFiltros before it, so that lists are not
// empty and periods are in order.
PRC_ERP_TS_CONS_CHEQUES_Args TfrmTS_ConsultaChqs::Parametros() const
{
    PRC_ERP_TS_CONS_CHEQUES_Args a;
    a.PCOD_EMP = db::currentCompany();
    // The filter is built from the text shown in the list, as are the status and the return
    // reason, so the form of that text matters here.
    a.PCOD_DIV_CHQ = app::MontaFiltroFiliais(cxckhbxFilial->text());
    a.PVINC_CP = ckbVinculadosCP->isChecked() ? u"S"_s : u"N"_s;
    a.PVINC_CR = ckbVinculadosCR->isChecked() ? u"S"_s : u"N"_s;
    a.PCOD_BAN = edtBanco->text().trimmed();
    a.PAGENCIA = edtAgencia->text().trimmed();
    a.PCONTA_CORRENTE = edtConta->text().trimmed();
    // For an inactive period the two arguments keep their defaults, even though the date boxes
    // hold a date.
    const auto datas = [](const Periodo &p, QDate &ini, QDate &fim) {
        if (p.ativo->isChecked()) {
            ini = p.de->date();
            fim = p.ate->date();
        }
    };
    datas(pagamento, a.PDATA_PAGTO_INI, a.PDATA_PAGTO_FIM);
    datas(movimento, a.PDATA_MOVTO_INI, a.PDATA_MOVTO_FIM);
    datas(emissao, a.PDT_EMISSAO_INI, a.PDT_EMISSAO_FIM);
    a.PSTATUS = app::MontaFiltroStatus(cxckhbxStatus->text());
    a.PCHQ_EMIT = ckbSomenteEmitidos->isChecked() ? u"S"_s : u"N"_s;
    // Ticks in a disabled reason list are ignored and the argument keeps its default.
    if (cxckhbxAlineaDev->isEnabled())
        a.PDEV_ALINEA = app::MontaFiltroAlineas(cxckhbxAlineaDev->text());
    a.PNOME_CHEQUE = edtNome->text().trimmed();
    a.PNOME_SEMELHANCA = ckbNomeSemelhanca->isChecked();
    a.PCPF_CHEQUE = edtCpf->text().trimmed();
    a.PCPF_SEMELHANCA = ckbCpfSemelhanca->isChecked();
    return a;
}

// Returns true only after the preview has been shown; a refused filter or an Error from the query
// or the report gives false.
bool TfrmTS_ConsultaChqs::actImprimirExecute()
{
    if (!ValidaFiltros())
        return false;
    CabecalhoConsultaCheques c;
    c.filial = cxckhbxFilial->text();
    c.status = cxckhbxStatus->text();
    // The header lists the active periods as emission, payment, movement, which is not the order
    // in which they are checked.
    for (const Periodo *p : {&emissao, &pagamento, &movimento})
        if (p->ativo->isChecked())
            c.periodos << periodoTexto(*p);
    // Blank boxes add nothing to the header, and a text of spaces counts as blank.
    for (QLineEdit *e : {edtNome, edtCpf})
        if (!e->text().trimmed().isEmpty())
            c.dadosPessoa << e->text().trimmed();
    for (QLineEdit *e : {edtBanco, edtAgencia, edtConta})
        if (!e->text().trimmed().isEmpty())
            c.dadosBancarios << e->text().trimmed();
    for (QCheckBox *k : {ckbSomenteEmitidos, ckbVinculadosCR, ckbVinculadosCP})
        if (k->isChecked())
            c.opcoes << k->text();
    c.emissao = db::DataHoraServidor(db_);
    // A per-user setting decides this flag; a null value converts to 0 and so gives false.
    c.razaoSocial = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                               " COD_USER = ?"_s,
                               {db::currentCompany(), usuarioAtual()})
                        .toInt() != 0;
    try {
        // The arguments are evaluated first, so the query and the report are complete before any
        // preview opens. An Error from them shows its message and no preview.
        report::ShowPreview(RelatorioConsultaCheques(PRC_ERP_TS_CONS_CHEQUES(db_, Parametros()), c),
                            windowTitle(), this);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    return true;
}

} // namespace tarvo::treasury
