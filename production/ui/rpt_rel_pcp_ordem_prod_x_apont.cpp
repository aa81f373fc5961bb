/*
 * Collects the filters for comparing production orders with their records, runs the query of the
 * chosen print type and previews the result. Three radio buttons decide through MudaTipo which
 * filter groups are visible, and filters a type does not use are emptied as they are hidden. Codes
 * come from typing, which the Confere methods check against the database, or from search windows
 * that fill the same fields. Printing reads those fields directly, so they are the shared state
 * and an empty code means 0.
 */
#include "production/ui/rpt_rel_pcp_ordem_prod_x_apont.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/f_tab_prod.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "stock/ui/stock_windows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botaoOp(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFixedWidth(30);
    return b;
}

QLineEdit *codigo(QWidget *pai, const QString &nome)
{
    QLineEdit *e = CampoPcp(pai, nome);
    // Nine digits at most, so the largest value, 999999999, fits an int and the toInt calls on
    // these fields cannot overflow. The empty text is accepted too, which lets editingFinished
    // fire when a code has been erased.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    e->setFixedWidth(80);
    return e;
}

// A titled group of code, buttons and description on one line.
QGroupBox *linhaFiltro(const QString &titulo, QWidget *pai, std::initializer_list<QWidget *> w)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *h = new QHBoxLayout(g);
    // Only line edits that may grow past 100 pixels take the spare width. A field made by codigo
    // is fixed at 80, so its maximum is 80 and it gets stretch 0, as do buttons, labels and dates.
    for (QWidget *x : w) {
        x->setParent(g);
        h->addWidget(x, qobject_cast<QLineEdit *>(x) && x->maximumWidth() > 100 ? 1 : 0);
    }
    return g;
}

} // namespace

TrptrelPCPOrdemProdXApont::TrptrelPCPOrdemProdXApont(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelPCPOrdemProdXApont"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    ckbSYSPerObrigatorio->setChecked(false);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(640);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *l = new QVBoxLayout(criterios);
    auto *tipo = new QGroupBox(u"Tipo de Impressão"_s, criterios);
    auto *ht = new QHBoxLayout(tipo);
    rdbSintetico = new QRadioButton(u"Sintético"_s, tipo);
    rdbSintetico->setObjectName(u"rdbSintetico"_s);
    // Checked before the toggled signals are connected. MudaTipo uses groups and edits that are
    // created further down, so it must not run yet.
    rdbSintetico->setChecked(true);
    rdbAnalitico = new QRadioButton(u"Analítico"_s, tipo);
    rdbAnalitico->setObjectName(u"rdbAnalitico"_s);
    rdbAnaliticoInsumos = new QRadioButton(u"Analítico Insumos"_s, tipo);
    rdbAnaliticoInsumos->setObjectName(u"rdbAnaliticoInsumos"_s);
    for (QRadioButton *r : {rdbSintetico, rdbAnalitico, rdbAnaliticoInsumos}) {
        ht->addWidget(r);
        // A change of type toggles two buttons, the one switched off and the one switched on.
        // Reacting only to the latter runs MudaTipo once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                MudaTipo();
        });
    }
    l->addWidget(tipo);
    edtCodOp = codigo(criterios, u"edtCodOp"_s);
    btnPesqOp = botaoOp(u"..."_s, u"btnPesqOp"_s, criterios);
    edtDescOp = CampoPcp(criterios, u"edtDescOp"_s, true);
    btnLimpaOp = botaoOp(u"X"_s, u"btnLimpaOp"_s, criterios);
    l->addWidget(linhaFiltro(u"Ordem de Produção"_s, criterios,
                             {edtCodOp, btnPesqOp, edtDescOp, btnLimpaOp}));
    edtCodForn = codigo(criterios, u"edtCodForn"_s);
    edtNomeForn = CampoPcp(criterios, u"edtNomeForn"_s, true);
    btnLimpaForn = botaoOp(u"X"_s, u"btnLimpaForn"_s, criterios);
    grpFornecedor = linhaFiltro(u"Fornecedor"_s, criterios, {edtCodForn, edtNomeForn, btnLimpaForn});
    l->addWidget(grpFornecedor);
    // The period starts and ends on the date DataServidor gives, not on the workstation's own
    // date. Both fields stay disabled until ckbPeriodo is checked.
    const QDate hoje = db::DataServidor(db_).date();
    dtIni = new QDateEdit(hoje, criterios);
    dtIni->setObjectName(u"dtIni"_s);
    dtFim = new QDateEdit(hoje, criterios);
    dtFim->setObjectName(u"dtFim"_s);
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setEnabled(false);
    }
    ckbPeriodo = new QCheckBox(criterios);
    ckbPeriodo->setObjectName(u"ckbPeriodo"_s);
    auto *de = new QLabel(u"De"_s, criterios);
    auto *ate = new QLabel(u"Até"_s, criterios);
    grpPeriodo = linhaFiltro(u"Período de vigência do plano"_s, criterios,
                             {ckbPeriodo, de, dtIni, ate, dtFim});
    l->addWidget(grpPeriodo);
    edtCodProd = codigo(criterios, u"edtCodProd"_s);
    btnPesqProd = botaoOp(u"..."_s, u"btnPesqProd"_s, criterios);
    edtDescProd = CampoPcp(criterios, u"edtDescProd"_s, true);
    btnLimpaProd = botaoOp(u"X"_s, u"btnLimpaProd"_s, criterios);
    grpProduto = linhaFiltro(u"Produto"_s, criterios,
                             {edtCodProd, btnPesqProd, edtDescProd, btnLimpaProd});
    l->addWidget(grpProduto);
    for (QLineEdit *d : {edtDescOp, edtNomeForn, edtDescProd})
        d->setMinimumWidth(300);

    connect(ckbPeriodo, &QCheckBox::toggled, this, [this](bool on) {
        dtIni->setEnabled(on);
        dtFim->setEnabled(on);
    });
    connect(btnPesqOp, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { pesquisaOrdem(); }); });
    connect(btnPesqProd, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { pesquisaProduto(); }); });
    connect(edtCodOp, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ConfereOrdem(); }); });
    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ConfereFornecedor(); }); });
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ConfereProduto(); }); });
    // The "X" buttons change widgets only. clear and setText do not emit editingFinished, so no
    // lookup or message follows from them.
    connect(btnLimpaOp, &QPushButton::clicked, this, [this] { UsaOrdem(0, QString()); });
    connect(btnLimpaForn, &QPushButton::clicked, this, [this] {
        edtCodForn->clear();
        edtNomeForn->clear();
    });
    connect(btnLimpaProd, &QPushButton::clicked, this, [this] {
        edtCodProd->clear();
        edtDescProd->clear();
    });
    // Sets the starting visibility for "Sintético". It has to come after all groups and fields
    // exist, because MudaTipo uses them without null checks.
    MudaTipo();
}

QString TrptrelPCPOrdemProdXApont::Caption()
{
    return u":: Ordem de Produção X Apontamento ::"_s;
}

// "Sintético" is the fallback when neither analytic button is checked, so a value is returned in
// every state of the buttons.
TipoOpXAp TrptrelPCPOrdemProdXApont::Tipo() const
{
    return rdbAnaliticoInsumos->isChecked() ? TipoOpXAp::AnaliticoInsumos
           : rdbAnalitico->isChecked()      ? TipoOpXAp::Analitico
                                            : TipoOpXAp::Sintetico;
}

// Supplier and period show for both analytic types, and the product only for the inputs type.
// Printing does not look at visibility, so a hidden filter must also be emptied or it would go on
// restricting the result. For example, supplier 12 typed under "Analítico" is erased on going to
// "Sintético", and the query then receives 0.
void TrptrelPCPOrdemProdXApont::MudaTipo()
{
    const TipoOpXAp t = Tipo();
    grpFornecedor->setVisible(t != TipoOpXAp::Sintetico);
    grpPeriodo->setVisible(t != TipoOpXAp::Sintetico);
    grpProduto->setVisible(t == TipoOpXAp::AnaliticoInsumos);
    if (t == TipoOpXAp::Sintetico) {
        // Unchecking also disables both dates through the toggled handler. The dates keep their
        // values, but they take effect only with the box checked.
        ckbPeriodo->setChecked(false);
        edtCodForn->clear();
        edtNomeForn->clear();
    }
    // This covers "Sintético" as well as "Analítico", so a product code survives only while the
    // inputs type is selected.
    if (t != TipoOpXAp::AnaliticoInsumos) {
        edtCodProd->clear();
        edtDescProd->clear();
    }
}

void TrptrelPCPOrdemProdXApont::pesquisaOrdem()
{
    TfrmPCPPesqOP busca(db_, this);
    busca.move(10, 0);
    busca.exec();
    const QVariantMap e = busca.Escolhido();
    if (e.isEmpty())
        return;
    const int codOp = e.value(u"COD_OP"_s).toInt();
    // The description is read again by company, division and order, with the division taken from
    // the chosen row, and is not taken from the search window.
    UsaOrdem(codOp, db_.scalar(u"SELECT DESC_OP FROM PCP_OP WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " COD_OP = ?"_s,
                               {db::currentCompany(), e.value(u"COD_DIV"_s).toInt(), codOp})
                        .toString());
}

void TrptrelPCPOrdemProdXApont::pesquisaProduto()
{
    // This is a variable shared with the product window, set before that window is constructed and
    // emptied when it is destroyed. Delete on close is what ties the two together: without it,
    // closing would only hide the window and the value would remain.
    pricing::RotinaChamadoraTabProd = u"PCP"_s;
    auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowModality(Qt::ApplicationModal);
    // show returns at once, so the chosen code arrives later through this signal. setText does not
    // emit editingFinished, hence the explicit ConfereProduto call that fills in the description.
    connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int cod) {
        edtCodProd->setText(QString::number(cod));
        ui::guarded([this] { ConfereProduto(); });
    });
    connect(consulta, &QObject::destroyed, this, [] { pricing::RotinaChamadoraTabProd.clear(); });
    consulta->show();
}

// Sets code and description together without consulting the database, so the caller vouches for
// the pair. A code of 0 or less empties both, which is how the order filter is cleared throughout
// this class.
void TrptrelPCPOrdemProdXApont::UsaOrdem(int codOp, const QString &descricao)
{
    edtCodOp->setText(codOp > 0 ? QString::number(codOp) : QString());
    edtDescOp->setText(codOp > 0 ? descricao : QString());
}

// An empty field or a typed 0 converts to 0 and means no order filter, so it is cleared silently.
// Only a positive code is looked up.
void TrptrelPCPOrdemProdXApont::ConfereOrdem()
{
    const int codOp = edtCodOp->text().toInt();
    if (codOp <= 0) {
        UsaOrdem(0, QString());
        return;
    }
    const QVariant desc = db_.scalar(u"SELECT DESC_OP FROM PCP_OP WHERE COD_EMP = ? AND COD_OP ="
                                     " ?"_s,
                                     {db::currentCompany(), codOp});
    if (desc.isNull()) {
        // Emptied before the message appears. Should the field report editingFinished again while
        // the message is up, it holds no code and passes without a second message.
        UsaOrdem(0, QString());
        MensagemSistema(u"Código de ordem de produção inexistente."_s, u"I"_s);
        return;
    }
    edtDescOp->setText(desc.toString());
}

void TrptrelPCPOrdemProdXApont::ConfereFornecedor()
{
    const int cod = edtCodForn->text().toInt();
    // The old name goes first, so on every path that ends without a match no earlier supplier's
    // name is left beside the code.
    edtNomeForn->clear();
    if (cod <= 0) {
        edtCodForn->clear();
        return;
    }
    const std::optional<app::NomesCadastro> nomes =
        app::NomesFornecedor(db_, db::currentCompany(), cod);
    if (!nomes) {
        edtCodForn->clear();
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        return;
    }
    // The trade name is preferred. One made only of blanks trims to empty, and the company name is
    // shown instead.
    const QString fantasia = nomes->fantasia.trimmed();
    edtNomeForn->setText(fantasia.isEmpty() ? nomes->razaoSocial : fantasia);
}

void TrptrelPCPOrdemProdXApont::ConfereProduto()
{
    const int cod = edtCodProd->text().toInt();
    edtDescProd->clear();
    if (cod <= 0) {
        edtCodProd->clear();
        return;
    }
    // Same pattern as the supplier check: the description is already empty here, and an unknown
    // code is erased before the message. This also runs for codes that come from the product
    // window.
    const std::optional<QString> desc = app::DescricaoProduto(db_, db::currentCompany(), cod);
    if (!desc) {
        edtCodProd->clear();
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        return;
    }
    edtDescProd->setText(*desc);
}

// No filter is mandatory here. Empty codes become 0 and an unchecked period becomes PPESQ_DT 0,
// though both dates are passed regardless. Query errors and empty results end with a message and
// false, and the preview opens only when there are rows.
bool TrptrelPCPOrdemProdXApont::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const int codOp = edtCodOp->text().toInt();
    const int forn = edtCodForn->text().toInt();
    const bool periodo = ckbPeriodo->isChecked();
    const TipoOpXAp tipo = Tipo();
    stbPainel0->setText(u"Aguarde pesquisando ..."_s);
    db::RowSet linhas;
    try {
        // The inputs type has its own query and is the only one that takes a product. The other
        // two share a query, and the type passed to ImprimeOpXAp tells them apart. Designated
        // initializers must follow the declaration order of each parameter struct, which is why
        // PPESQ_DT and PCOD_FORN are swapped between the two calls.
        linhas = tipo == TipoOpXAp::AnaliticoInsumos
                     ? PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(db_, {.PCOD_EMP = db::currentCompany(),
                                                             .PCOD_OP = codOp,
                                                             .PCOD_FORN = forn,
                                                             .PPESQ_DT = periodo ? 1 : 0,
                                                             .PDT_INI = dtIni->date(),
                                                             .PDT_FIM = dtFim->date(),
                                                             .PCOD_PROD = edtCodProd->text().toInt()})
                     : PRC_ERP_PCP_OP_X_AP(db_, {.PCOD_EMP = db::currentCompany(),
                                                 .PCOD_OP = codOp,
                                                 .PPESQ_DT = periodo ? 1 : 0,
                                                 .PCOD_FORN = forn,
                                                 .PDT_INI = dtIni->date(),
                                                 .PDT_FIM = dtFim->date()});
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(u"Erro ao pesquisar dados da OP x Apontamentos relacionados! Msg Orig.:"_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    stbPainel0->clear();
    // Only the order is emptied and given the focus. Supplier, period and product remain for the
    // next attempt.
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não há dados de apontamentos a serem exibidos!"_s, u"I"_s);
        UsaOrdem(0, QString());
        edtCodOp->setFocus();
        return false;
    }
    // The heading gets a text only for filters in use, and the others keep their defaults. The
    // order is written from its number, so a typed 007 with description "Massa" gives "7 - Massa".
    CabecalhoOpXAp c;
    if (codOp > 0) {
        c.apontamentos = ApontamentosDaOrdem(db_, db::currentCompany(), codOp);
        c.ordem = QString::number(codOp) + u" - "_s + edtDescOp->text();
    }
    if (forn > 0)
        c.fornecedor = QString::number(forn) + u" - "_s + edtNomeForn->text();
    if (periodo)
        c.periodo = dtIni->date().toString(u"dd/MM/yyyy"_s) + u" até "_s +
                    dtFim->date().toString(u"dd/MM/yyyy"_s);
    // MudaTipo empties the product for the other types, so this line of the heading is filled for
    // the inputs type alone.
    if (edtCodProd->text().toInt() > 0)
        c.produto = edtCodProd->text() + u" - "_s + edtDescProd->text();
    report::ShowPreview(ImprimeOpXAp(linhas, tipo, c, EmissaoAtualPcp(db_)), Caption(), this);
    return true;
}

} // namespace tarvo::production
