// The order list's filter panels, its print and situation actions with their rights, the page
// change, the title click and the refresh timer with its pause reasons.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_orcamentos_atendimento.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/lote_digitacao.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Nine digits at most keep the value, up to 999999999, inside an int, so the later toInt calls
// cannot overflow. A blank edit passes the validator too, which matters because Qt holds
// editingFinished back while the text is not acceptable.
QLineEdit *codigo(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(60);
    e->setAlignment(Qt::AlignRight);
    // Codes are whole numbers: only digits.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    return e;
}

QLineEdit *nome(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton *botao(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog Qt makes push buttons auto-default, and Enter typed in an edit would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

// The small clear button beside a filter's edits.
QPushButton *limpa(const QString &name, QWidget *parent)
{
    QPushButton *b = botao(name, u"X"_s, parent);
    b->setToolTip(u"Limpar"_s);
    b->setFixedWidth(26);
    return b;
}

// A blank edit fails the conversion and gives no value, which Filtro() hands on as a criterion not
// set. A typed 0 converts and is a real value: "12" gives 12, "0" gives 0, "" gives none.
std::optional<int> codigoDe(const QLineEdit *e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The combo's chosen code, none for its "all" item.
std::optional<int> escolhaDe(const QComboBox *c)
{
    // The "all" item carries a null QVariant and an empty combo returns an invalid one, so both
    // come out as no choice. An item added with code 0 would still count as a choice.
    const QVariant v = c->currentData();
    return v.isNull() || !v.isValid() ? std::nullopt : std::optional<int>(v.toInt());
}

// The "all" item has no code and is left out, so having it alone checked gives an empty list. With
// "all", 3 and 7 checked the result is 3 and 7: the specific codes win over "all".
QList<int> marcadosDe(const TRyCheckCombo *c)
{
    QList<int> codigos;
    for (const QVariant &v : c->checkedData())
        if (!v.isNull() && v.isValid())
            codigos << v.toInt();
    return codigos;
}

// Only the first ("all") item checked.
void marcaTodos(TRyCheckCombo *c)
{
    // The loop unchecks the other items as well as checking the first, because marcadosDe would
    // still collect a code left checked beside "all".
    for (int i = 0; i < c->itemCount(); ++i)
        c->setChecked(i, i == 0);
}

// A tool bar's button shows and hides through the bar's action for it.
void mostra(QToolButton *b, bool visivel)
{
    // QToolBar wraps an added widget in an action and lays out by that action, so showing or
    // hiding the widget itself would not hold. The plain setVisible at the end serves a button
    // whose parent is no tool bar, or one the bar has no action for.
    if (auto *bar = qobject_cast<QToolBar *>(b->parentWidget()))
        for (QAction *a : bar->actions())
            if (bar->widgetForAction(a) == b) {
                a->setVisible(visivel);
                return;
            }
    b->setVisible(visivel);
}

} // namespace

// The controls are created and given their start state first and connected at the end, so building
// the strip starts no query. The combos stay empty here: preencheFiltros fills them and therefore
// has to run after this method.
QWidget *TF_orcamentos::buildFiltros()
{
    auto *painel = new QGroupBox(u"Principal"_s, this);
    painel->setObjectName(u"dxpnlFiltros"_s);
    // Two rows of boxes: in one the strip would be wider than a 1280-pixel screen leaves.
    auto *linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(4, 2, 4, 2);
    linhas->setSpacing(2);
    auto *g = new QHBoxLayout;
    g->setSpacing(4);
    linhas->addLayout(g);
    // The row g is captured by reference. When g is pointed at the second row further down, the
    // same lambda puts its later boxes there, so the order of the calls decides which row a box
    // lands in.
    const auto caixa = [&](const QString &name, const QString &caption) {
        auto *b = new QGroupBox(caption, painel);
        b->setObjectName(name);
        auto *l = new QVBoxLayout(b);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(2);
        g->addWidget(b);
        return l;
    };

    QVBoxLayout *sit = caixa(u"grbSituacao"_s, u"Situação"_s);
    RadioButton2 = new QRadioButton(u"Aberto"_s, painel);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton2->setChecked(true);
    sit->addWidget(RadioButton2);
    ckbCXAPAL = new QCheckBox(u"CXA/PAL"_s, painel);
    ckbCXAPAL->setObjectName(u"ckbCXAPAL"_s);
    ckbCXAPAL->setToolTip(u"Separação"_s);
    sit->addWidget(ckbCXAPAL);

    QVBoxLayout *datas = caixa(u"grbDataEntrega"_s, u"Data da Entrega"_s);
    auto *linhaDatas = new QHBoxLayout;
    mskDtIni = new QLineEdit(painel);
    mskDtIni->setObjectName(u"mskDtIni"_s);
    // The blank character is a space, which text() strips, so an untouched edit reads as two
    // slashes. Filtro() turns that, or a half-typed date, into an invalid QDate instead of
    // failing.
    mskDtIni->setInputMask(u"99/99/9999; "_s);
    mskDtIni->setMaximumWidth(80);
    mskDtFim = new QLineEdit(painel);
    mskDtFim->setObjectName(u"mskDtFim"_s);
    mskDtFim->setInputMask(u"99/99/9999; "_s);
    mskDtFim->setMaximumWidth(80);
    linhaDatas->addWidget(new QLabel(u"De"_s, painel));
    linhaDatas->addWidget(mskDtIni);
    linhaDatas->addWidget(new QLabel(u"até"_s, painel));
    linhaDatas->addWidget(mskDtFim);
    datas->addLayout(linhaDatas);
    auto *linhaBotoes = new QHBoxLayout;
    btnPesqDtIniFim = botao(u"btnPesqDtIniFim"_s, u"Filtrar"_s, painel);
    btnCancDtIniFim = botao(u"btnCancDtIniFim"_s, u"Limpar"_s, painel);
    linhaBotoes->addWidget(btnPesqDtIniFim);
    linhaBotoes->addWidget(btnCancDtIniFim);
    datas->addLayout(linhaBotoes);

    QVBoxLayout *marcas = caixa(u"grbMarcas"_s, u"Obs. / Cancelamento"_s);
    ckbOBS = new QCheckBox(u"Observação"_s, painel);
    ckbOBS->setObjectName(u"ckbOBS"_s);
    ckbItensCanc = new QCheckBox(u"Itens Cancelados"_s, painel);
    ckbItensCanc->setObjectName(u"ckbItensCanc"_s);
    marcas->addWidget(ckbOBS);
    marcas->addWidget(ckbItensCanc);

    QVBoxLayout *bloq = caixa(u"grbBloqueados"_s, u"Bloqueados"_s);
    ckbBloq = new QCheckBox(u"Tipo Movto."_s, painel);
    ckbBloq->setObjectName(u"ckbBloq"_s);
    ckbBloqCred = new QCheckBox(u"Regra Créd."_s, painel);
    ckbBloqCred->setObjectName(u"ckbBloqCred"_s);
    bloq->addWidget(ckbBloq);
    bloq->addWidget(ckbBloqCred);

    QVBoxLayout *combos = caixa(u"grbFilialTipo"_s, u"Filial / Tipo de Movto."_s);
    cbbFilial = new QComboBox(painel);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(130);
    cbbTipoMovto = new QComboBox(painel);
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    cbbTipoMovto->setMinimumWidth(130);
    combos->addWidget(cbbFilial);
    combos->addWidget(cbbTipoMovto);
    g->addStretch(1);
    // From here on caixa adds to the second row. The first row got its stretch before the switch,
    // which keeps its boxes at the left.
    g = new QHBoxLayout;
    g->setSpacing(4);
    linhas->addLayout(g);

    grbPDA = new QGroupBox(u"Vendedor"_s, painel);
    grbPDA->setObjectName(u"grbPDA"_s);
    auto *pda = new QVBoxLayout(grbPDA);
    pda->setContentsMargins(4, 2, 4, 2);
    ccbPDA = new QComboBox(grbPDA);
    ccbPDA->setObjectName(u"ccbPDA"_s);
    ccbPDA->setMinimumWidth(120);
    pda->addWidget(ccbPDA);
    g->addWidget(grbPDA);

    grb_LoteDig = new QGroupBox(u"Lote Digitação"_s, painel);
    grb_LoteDig->setObjectName(u"grb_LoteDig"_s);
    auto *lote = new QGridLayout(grb_LoteDig);
    lote->setContentsMargins(4, 2, 4, 2);
    dbeItn = new QLineEdit(grb_LoteDig);
    dbeItn->setObjectName(u"dbeItn"_s);
    // Filled from the chosen typing batch by ConsultaLoteDigitacaoLista; the clerk changes it
    // through the two buttons beside it.
    dbeItn->setReadOnly(true);
    dbeVei = new QLineEdit(grb_LoteDig);
    dbeVei->setObjectName(u"dbeVei"_s);
    dbeVei->setReadOnly(true);
    dbeItn->setMinimumWidth(90);
    dbeVei->setMinimumWidth(90);
    dbeItn->setMaximumWidth(120);
    dbeVei->setMaximumWidth(120);
    btnPesq = botao(u"btnPesq"_s, u"..."_s, grb_LoteDig);
    btnCanc = botao(u"btnCanc"_s, u"X"_s, grb_LoteDig);
    btnPesq->setMaximumWidth(28);
    btnCanc->setMaximumWidth(28);
    lote->addWidget(new QLabel(u"Itinerario"_s, grb_LoteDig), 0, 0);
    lote->addWidget(dbeItn, 0, 1);
    lote->addWidget(btnPesq, 0, 2);
    lote->addWidget(new QLabel(u"Veículo"_s, grb_LoteDig), 1, 0);
    lote->addWidget(dbeVei, 1, 1);
    lote->addWidget(btnCanc, 1, 2);
    g->addWidget(grb_LoteDig);

    QVBoxLayout *itn = caixa(u"grbItinerario"_s, u"Itinerário Principal - Cliente"_s);
    cxchkbxItinerario = new TRyCheckCombo(painel);
    cxchkbxItinerario->setObjectName(u"cxchkbxItinerario"_s);
    cxchkbxItinerario->setMinimumWidth(120);
    itn->addWidget(cxchkbxItinerario);
    auto *itnBotoes = new QHBoxLayout;
    auto *pesqItn = botao(u"btnPesqItinerario"_s, u"Filtrar"_s, painel);
    auto *limpaItn = botao(u"btnLimpaItinerario"_s, u"Limpar"_s, painel);
    itnBotoes->addWidget(pesqItn);
    itnBotoes->addWidget(limpaItn);
    itn->addLayout(itnBotoes);
    g->addStretch(1);

    // The filters are wired to one of two reloads: refresh goes through RadioButton2Click,
    // consulta straight to ConsultaPedidos. A new filter has to be given one of them, as Filtro()
    // is just read when a reload asks for it.
    const auto refresh = [this] { ui::guarded([this] { RadioButton2Click(); }); };
    const auto consulta = [this] { ui::guarded([this] { ConsultaPedidos(); }); };
    // The toggled signal also fires for setChecked, so code that changes one of these boxes starts
    // a reload of its own.
    for (QCheckBox *c : {ckbCXAPAL, ckbOBS, ckbBloq})
        connect(c, &QCheckBox::toggled, this, refresh);
    connect(ckbItensCanc, &QCheckBox::toggled, this, consulta);
    // The status text is set before the reload and removed after it, because the reload runs in
    // this same call and the window answers nothing until it returns.
    connect(ckbBloqCred, &QCheckBox::toggled, this, [this] {
        StatusBar1->showMessage(u"Aguarde..."_s);
        ui::guarded([this] { RadioButton2Click(); });
        StatusBar1->clearMessage();
    });
    connect(RadioButton2, &QRadioButton::clicked, this, refresh);
    // The activated signal comes from the user's choice alone. With currentIndexChanged, the
    // filling and the setCurrentIndex(0) in preencheFiltros would start queries while the panels
    // are half filled.
    connect(cbbTipoMovto, &QComboBox::activated, this, refresh);
    connect(cbbFilial, &QComboBox::activated, this, consulta);
    connect(ccbPDA, &QComboBox::activated, this, consulta);
    connect(pesqItn, &QPushButton::clicked, this, consulta);
    // The check combo is reset first, since the query reads the checked items at the moment it
    // runs.
    connect(limpaItn, &QPushButton::clicked, this, [this, consulta] {
        marcaTodos(cxchkbxItinerario);
        consulta();
    });
    connect(btnPesqDtIniFim, &QPushButton::clicked, this, [this] {
        filtroData_ = true;
        if (ValidaPeriodo(mskDtIni, mskDtFim, u"S"_s))
            ui::guarded([this] { RadioButton2Click(); });
    });
    // With filtroData_ off, Filtro() leaves the two dates out whatever the edits hold, so the
    // reload need not wait for them to be cleared.
    connect(btnCancDtIniFim, &QPushButton::clicked, this, [this] {
        filtroData_ = false;
        ui::guarded([this] { RadioButton2Click(); });
        situacaoUnica_.clear();
        mskDtIni->clear();
        mskDtFim->clear();
    });
    // The dialog's result code is not looked at; CodLote() alone decides. Zero or less reaches
    // EscolheLote as no batch and clears the current one, just as btnCanc does.
    connect(btnPesq, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            TfrmPesqCadLotPed busca(dm_->Connection(), this);
            busca.exec();
            EscolheLote(busca.CodLote());
        });
    });
    connect(btnCanc, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { EscolheLote(0); }); });
    return painel;
}

// The pages hold a code edit and a description edit for each lookup, and leaving either one
// searches for the other through lookupSaiu. As in buildFiltros, the signals of the first page are
// connected after its controls exist.
QWidget *TF_orcamentos::buildPaineis()
{
    auto *paineis = new QToolBox(this);
    paineis->setObjectName(u"dxDockSite"_s);
    paineis->setMinimumWidth(300);
    paineis->setMaximumWidth(300);

    auto *cli = new QWidget(paineis);
    cli->setObjectName(u"dxpnlCliente"_s);
    auto *c = new QFormLayout(cli);
    c->setRowWrapPolicy(QFormLayout::WrapLongRows);
    edtCodCli = codigo(u"edtCodCli"_s, cli);
    edtNomeFantasia = nome(u"edtNomeFantasia"_s, cli);
    edtRazaoSocial = nome(u"edtRazaoSocial"_s, cli);
    auto *btnClearCli = limpa(u"btnClearCli"_s, cli);
    auto *linhaCli = new QHBoxLayout;
    linhaCli->addWidget(edtCodCli);
    linhaCli->addWidget(btnClearCli);
    c->addRow(u"Cliente"_s, linhaCli);
    c->addRow(u"Fantasia"_s, edtNomeFantasia);
    c->addRow(u"Razão Social"_s, edtRazaoSocial);
    edtCodProd = codigo(u"edtCodProd"_s, cli);
    edtDescProd = nome(u"edtDescProd"_s, cli);
    auto *btnClearProd = limpa(u"btnClearProd"_s, cli);
    auto *linhaProd = new QHBoxLayout;
    linhaProd->addWidget(edtCodProd);
    linhaProd->addWidget(btnClearProd);
    c->addRow(u"Produto"_s, linhaProd);
    c->addRow(u"Descrição"_s, edtDescProd);
    cxchkbxCidades = new TRyCheckCombo(cli);
    cxchkbxCidades->setObjectName(u"cxchkbxCidades"_s);
    c->addRow(u"Cidade"_s, cxchkbxCidades);
    cxchkbxCondPagto = new TRyCheckCombo(cli);
    cxchkbxCondPagto->setObjectName(u"cxchkbxCondPagto"_s);
    c->addRow(u"Condição de Pagamento"_s, cxchkbxCondPagto);
    auto *botoesListas = new QHBoxLayout;
    auto *pesqListas = botao(u"btnPesqCidCpg"_s, u"Filtrar"_s, cli);
    auto *limpaListas = botao(u"btnLimpaCidCpg"_s, u"Limpar"_s, cli);
    botoesListas->addWidget(pesqListas);
    botoesListas->addWidget(limpaListas);
    c->addRow(QString(), botoesListas);
    auto *salvar1 = botao(u"btnSalvarCliente"_s, u"Salvar"_s, cli);
    salvar1->setToolTip(u"Salvar exibição de colunas no cadastro do usuário"_s);
    c->addRow(QString(), salvar1);
    paineis->addItem(cli, u"Cliente / Produto / Cidade / Cond. Pagto"_s);

    auto *outros = new QWidget(paineis);
    outros->setObjectName(u"dxpnlOutros"_s);
    auto *o = new QFormLayout(outros);
    o->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Holds the addresses of the class's own edit pointers, so one loop can create the six pairs
    // and still fill members such as edtCodVend that Filtro() reads by name. A further pair needs
    // a row here and a BuscaFiltro value.
    struct Par {
        QLineEdit **codigo;
        QLineEdit **nome;
        const char16_t *nomeCodigo;
        const char16_t *nomeNome;
        const char16_t *botao;
        const char16_t *caption;
        BuscaFiltro filtro;
    };
    const Par pares[] = {
        {&edtCodFilial, &edtFilial, u"edtCodFilial", u"edtFilial", u"btnClearFilial", u"Filial",
         BuscaFiltro::Filial},
        {&edtCodVend, &edtNomeVend, u"edtCodVend", u"edtNomeVend", u"btnClearVend", u"Vendedor",
         BuscaFiltro::Vendedor},
        {&edtCodItn, &edtDescItn, u"edtCodItn", u"edtDescItn", u"btnClearItinerario",
         u"Itinerário Principal - Cliente", BuscaFiltro::Itinerario},
        {&edtCodMovto, &edtDescMovto, u"edtCodMovto", u"edtDescMovto", u"btnClearTipoMovto",
         u"Tipo de Movimento", BuscaFiltro::TipoMovimento},
        {&edtCodCid, &edtDescCid, u"edtCodCid", u"edtDescCid", u"btnClearCidade", u"Cidade",
         BuscaFiltro::Cidade},
        {&edtCodPagto, &edtDescPagto, u"edtCodPagto", u"edtDescPagto", u"btnClearCondPagto",
         u"Condição de Pagamento", BuscaFiltro::CondicaoPagto},
    };
    for (const Par &p : pares) {
        QLineEdit *cod = codigo(QString::fromUtf16(p.nomeCodigo), outros);
        QLineEdit *nom = nome(QString::fromUtf16(p.nomeNome), outros);
        *p.codigo = cod;
        *p.nome = nom;
        auto *limpaPar = limpa(QString::fromUtf16(p.botao), outros);
        auto *linha = new QHBoxLayout;
        linha->addWidget(cod);
        linha->addWidget(nom, 1);
        linha->addWidget(limpaPar);
        o->addRow(QString::fromUtf16(p.caption), linha);
        // Copied out of the row because the table is local to this method: a lambda holding p by
        // reference would read a dead row when the signal fires later. The edits can be captured
        // as pointers, since the page owns them.
        const BuscaFiltro filtro = p.filtro;
        // Qt sends editingFinished on Enter and on losing the focus, so either way of leaving the
        // code looks up the name, and the connection below does the reverse.
        connect(cod, &QLineEdit::editingFinished, this,
                [this, cod, nom, filtro] { lookupSaiu(cod, nom, filtro, true); });
        connect(nom, &QLineEdit::editingFinished, this,
                [this, cod, nom, filtro] { lookupSaiu(cod, nom, filtro, false); });
        // Clearing an edit from code sends no editingFinished, and lookupSaiu would stop at a
        // blank text anyway, so the reload has to be asked for here.
        connect(limpaPar, &QPushButton::clicked, this, [this, cod, nom] {
            cod->clear();
            nom->clear();
            ui::guarded([this] { ConsultaPedidos(); });
        });
    }
    auto *salvar2 = botao(u"btnSalvarOutros"_s, u"Salvar"_s, outros);
    salvar2->setToolTip(u"Salvar exibição de colunas no cadastro do usuário"_s);
    o->addRow(QString(), salvar2);
    paineis->addItem(outros, u"Outros"_s);

    const auto consulta = [this] { ui::guarded([this] { ConsultaPedidos(); }); };
    // The two customer names share this one code edit, so a hit by trade name or by company name
    // writes its code here, the field Filtro() uses. The code goes its own way through clienteSaiu
    // because it has to fill both names.
    connect(edtCodCli, &QLineEdit::editingFinished, this, [this] { clienteSaiu(); });
    connect(edtNomeFantasia, &QLineEdit::editingFinished, this, [this] {
        lookupSaiu(edtCodCli, edtNomeFantasia, BuscaFiltro::ClienteFantasia, false);
    });
    connect(edtRazaoSocial, &QLineEdit::editingFinished, this,
            [this] { lookupSaiu(edtCodCli, edtRazaoSocial, BuscaFiltro::ClienteRazao, false); });
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] { produtoSaiu(); });
    // editingFinished says nothing for an edit left as blank as it was: the focus does.
    edtCodCli->installEventFilter(this);
    edtCodProd->installEventFilter(this);
    connect(edtDescProd, &QLineEdit::editingFinished, this,
            [this] { lookupSaiu(edtCodProd, edtDescProd, BuscaFiltro::Produto, false); });
    connect(btnClearCli, &QPushButton::clicked, this, [this, consulta] {
        edtCodCli->clear();
        edtNomeFantasia->clear();
        edtRazaoSocial->clear();
        consulta();
    });
    connect(btnClearProd, &QPushButton::clicked, this, [this, consulta] {
        edtCodProd->clear();
        edtDescProd->clear();
        consulta();
    });
    connect(pesqListas, &QPushButton::clicked, this, consulta);
    connect(limpaListas, &QPushButton::clicked, this, [this, consulta] {
        marcaTodos(cxchkbxCidades);
        marcaTodos(cxchkbxCondPagto);
        consulta();
    });
    return paineis;
}

// Needs the controls of buildFiltros, buildPaineis and buildAcoes, as well as usuario_ and
// parametros_, to be in place. The push-style combos do not query while being filled, since their
// reloads hang on activated.
void TF_orcamentos::preencheFiltros()
{
    db::Database &db = dm_->Connection();
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ccbPDA->clear();
    // An entry without a code gets an invalid QVariant, which escolhaDe reads as no salesperson
    // chosen. Storing 0 instead would turn it into a filter on salesperson 0.
    for (const ItemVendedor &v : ItensComboVendedores(db, company, usuario_.vendedor))
        ccbPDA->addItem(v.texto, v.codigo ? QVariant(*v.codigo) : QVariant());
    ccbPDA->setCurrentIndex(0);
    const app::LookupScope scope = app::lookupScope(db, company, user.userCode);
    PreencheComboFiliais(db, scope, true, cbbFilial);
    // The list starts on every branch, whatever the user's visibility flags give the filler.
    if (cbbFilial->count() == 0 || !cbbFilial->itemData(0).isNull())
        cbbFilial->insertItem(0, u"000-TODAS"_s, QVariant());
    // Set after the possible insertion: putting an item at the front of a filled combo moves the
    // current index along with its old item, so the list would start on a single branch.
    cbbFilial->setCurrentIndex(0);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    PreencheComboTiposMovimento(db, scope, saidas, true, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(0);
    PreencheCheckComboCidades(db, scope, u"A"_s, true, true, cxchkbxCidades);
    PreencheCheckComboItinerarios(db, scope, u"A"_s, true, true, cxchkbxItinerario);
    PreencheCheckComboCondicoesPagamento(db, scope, u"C"_s, true, true, cxchkbxCondPagto);
    // Run after the three fillers, as marcaTodos can only mark items that exist. The lists then
    // start with their first item alone checked, which marcadosDe returns as an empty list.
    for (TRyCheckCombo *c : {cxchkbxCidades, cxchkbxItinerario, cxchkbxCondPagto})
        marcaTodos(c);
    ckbBloq->setVisible(usuario_.liberaTpMovto);
    // This entry follows a parameter and not a user right, so AjustaMenuImpressao leaves it alone
    // on a page change. Etique1Click asks the parameter again before printing.
    Etique1->setVisible(parametros_.etiquetasVolume);
}

// Takes a snapshot of the panels and of the state kept outside them: the requested situation, the
// date switch and the typing batch. Where a combo and a code edit cover the same subject, such as
// branch or city, both are passed on in separate fields and neither replaces the other here.
FiltroPedidos TF_orcamentos::Filtro() const
{
    FiltroPedidos f;
    f.situacaoUnica = situacaoUnica_;
    // The dates count from the press of their Filtrar button until Limpar, not from the typing.
    // Text that is no full date, such as 31/02/2024, becomes an invalid QDate.
    if (filtroData_) {
        f.entregaDe = QDate::fromString(mskDtIni->text(), u"dd/MM/yyyy"_s);
        f.entregaAte = QDate::fromString(mskDtFim->text(), u"dd/MM/yyyy"_s);
    }
    if (const std::optional<int> lote = lote_.LoteAtual())
        f.lote = *lote;
    // isVisibleTo ignores whether the list itself is on screen yet, so a query before the first
    // show treats the box as it will appear. A user tied to a salesperson stays restricted to the
    // combo's choice even with the box hidden.
    if (grbPDA->isVisibleTo(this) || usuario_.vendedor > 0)
        f.vendedorCombo = escolhaDe(ccbPDA);
    f.vendedor = codigoDe(edtCodVend);
    f.filialCombo = escolhaDe(cbbFilial);
    f.filial = codigoDe(edtCodFilial);
    // The first item stands for no restriction and is skipped by position, so its data does not
    // matter. For the branch combo the null data of the first item does that job.
    if (cbbTipoMovto->currentIndex() > 0)
        f.tipoMovtoCombo = escolhaDe(cbbTipoMovto);
    f.tipoMovto = codigoDe(edtCodMovto);
    f.itinerarios = marcadosDe(cxchkbxItinerario);
    f.itinerario = codigoDe(edtCodItn);
    f.condicoesPagto = marcadosDe(cxchkbxCondPagto);
    f.condicaoPagto = codigoDe(edtCodPagto);
    f.cidades = marcadosDe(cxchkbxCidades);
    f.cidade = codigoDe(edtCodCid);
    f.cliente = codigoDe(edtCodCli);
    f.produto = codigoDe(edtCodProd);
    f.cxaPal = ckbCXAPAL->isChecked();
    f.comObservacao = ckbOBS->isChecked();
    f.itensCancelados = ckbItensCanc->isChecked();
    f.bloqueadoTpMovto = ckbBloq->isChecked();
    f.bloqueadoCredito = ckbBloqCred->isChecked();
    // The server's time is fetched for the credit filter alone, which spares other reloads the
    // extra call, and it does not depend on the workstation's clock.
    if (f.bloqueadoCredito)
        f.agora = db::DataServidor(dm_->Connection());
    return f;
}

// Shared by the code and name edits of a pair; porCodigo tells which one was left and so which
// search runs. A hit writes both edits. A code without a match stays as typed and the reload still
// runs, so the list is filtered on that code.
void TF_orcamentos::lookupSaiu(QLineEdit *codigoEdit, QLineEdit *nomeEdit, BuscaFiltro filtro,
                               bool porCodigo)
{
    QLineEdit *saiu = porCodigo ? codigoEdit : nomeEdit;
    const QString texto = saiu->text().trimmed();
    // A blank edit ends here without a reload. To drop a filter and see the list again at once,
    // the clear button beside the pair runs the query itself.
    if (texto.isEmpty())
        return;
    db::Database &db = dm_->Connection();
    const std::optional<ItemBusca> achado =
        porCodigo ? BuscaPorCodigo(db, filtro, texto.toInt()) : BuscaPorNome(db, filtro, texto);
    if (achado) {
        // setText sends no editingFinished, so writing the partner edit does not start its search
        // in turn. A name typed in part is replaced by the full one found.
        codigoEdit->setText(QString::number(achado->codigo));
        nomeEdit->setText(achado->nome);
    }
    ui::guarded([this] { ConsultaPedidos(); });
}

// Blank text gives no code and nothing happens here: that case belongs to the focus event, which
// ends in ConsultaClienteEmBranco.
void TF_orcamentos::clienteSaiu()
{
    if (const std::optional<int> cod = codigoDe(edtCodCli))
        carregaClienteFiltro(*cod);
}

// Serves both a typed code and one picked in the lookup. An unknown code stays in its edit with
// the names blank, and the list is filtered on it. The query is inside the try too, so its failure
// also empties the three edits and the next reload runs without a customer.
void TF_orcamentos::carregaClienteFiltro(int codigo)
{
    try {
        const std::optional<ClienteBusca> c = CarregaCliente(dm_->Connection(), codigo);
        edtCodCli->setText(QString::number(codigo));
        edtNomeFantasia->setText(c ? c->nomeFantasia : QString());
        edtRazaoSocial->setText(c ? c->razaoSocial : QString());
        ConsultaPedidos();
    } catch (const std::exception &e) {
        MensagemSistema(
            u"ERRO ao pesquisar cliente! Msg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        edtCodCli->clear();
        edtNomeFantasia->clear();
        edtRazaoSocial->clear();
    }
}

void TF_orcamentos::produtoSaiu()
{
    if (const std::optional<int> cod = codigoDe(edtCodProd))
        carregaProdutoFiltro(*cod);
}

// Works as carregaClienteFiltro does, with one description instead of two names: a product not
// found keeps its code with a blank description, and a failing search or query clears both edits.
void TF_orcamentos::carregaProdutoFiltro(int codigo)
{
    try {
        const std::optional<ItemBusca> p = CarregaProduto(dm_->Connection(), codigo);
        edtCodProd->setText(QString::number(codigo));
        edtDescProd->setText(p ? p->nome : QString());
        ConsultaPedidos();
    } catch (const std::exception &e) {
        MensagemSistema(
            u"ERRO ao pesquisar produto! Msg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
        edtCodProd->clear();
        edtDescProd->clear();
    }
}

void TF_orcamentos::ConsultaClienteEmBranco()
{
    // Asked again although eventFilter has already checked it, because the call was queued and the
    // edit may have been filled in between.
    if (!edtCodCli->text().trimmed().isEmpty())
        return;
    int escolhido = 0;
    // A function set on the list stands in for the dialog and returns the code the same way. Zero
    // means nothing was chosen and leaves the filter and the list as they were.
    if (consultaCliente) {
        escolhido = consultaCliente();
    } else {
        TF_conCliente consulta(dm_->Connection(), ModoConsultaCliente::ListaPedidos, this);
        // Centres by subtracting half the dialog from the middle of the screen's free area. With
        // 1920 by 1040 free and a dialog of 800 by 600, the corner is (959,519) minus (399,299),
        // which is (560,220).
        if (QScreen *screen = QGuiApplication::primaryScreen())
            consulta.move(screen->availableGeometry().center() - consulta.rect().center());
        if (consulta.exec() == QDialog::Accepted)
            escolhido = consulta.CodCli();
    }
    if (escolhido > 0)
        carregaClienteFiltro(escolhido);
}

void TF_orcamentos::ConsultaProdutoEmBranco()
{
    if (!edtCodProd->text().trimmed().isEmpty())
        return;
    // Three sources in order: the list's own function, the lookup shared through
    // ConsultaProdutoTabelaPedido, and, with neither set, a notice that ends the call before any
    // filter is touched.
    int escolhido = 0;
    if (consultaProduto) {
        escolhido = consultaProduto();
    } else if (ConsultaProdutoTabelaPedido) {
        escolhido = ConsultaProdutoTabelaPedido(0);
    } else {
        rotinaIndisponivel();
        return;
    }
    if (escolhido > 0)
        carregaProdutoFiltro(escolhido);
}

// The batch is stored or dropped before the reload, because Filtro() takes it from lote_. A code
// of zero or less means no batch. Clearing it also drops the requested situation, while choosing
// one leaves that situation in force.
void TF_orcamentos::EscolheLote(int codLote)
{
    if (codLote > 0) {
        lote_.Escolhe(codLote);
        ConsultaLoteDigitacaoLista();
    } else {
        lote_.Limpa();
        dbeItn->clear();
        dbeVei->clear();
    }
    RadioButton2Click();
    if (codLote <= 0)
        situacaoUnica_.clear();
}

void TF_orcamentos::ConsultaLoteDigitacaoLista()
{
    // Emptied before the search, so a batch that is not found does not leave the itinerary and
    // vehicle of the previous one on screen.
    dbeItn->clear();
    dbeVei->clear();
    if (!lote_.LoteAtual())
        return;
    if (const std::optional<sales::LoteDigitacao> &l =
            lote_.ConsultaLoteDigitacao(dm_->Connection(), db::currentCompany())) {
        dbeItn->setText(l->ITNDES);
        dbeVei->setText(l->MODELO);
    }
}

std::optional<int> TF_orcamentos::LoteDigitacaoAtualLista() const
{
    return lote_.LoteAtual();
}

// Just stores the situation; nothing changes on screen until the next reload picks it up through
// Filtro(), so the caller has to start one.
void TF_orcamentos::SolicitaSituacao(const QString &situacao)
{
    situacaoUnica_ = situacao;
}

// Sorts titles into two groups. Those in daConsulta set the order column and query at once; the
// others only store it. For example nome_vend is stored as NOME_VEND and queried, desc_sit is
// stored as SITUACAO, and a field outside both cases is stored exactly as it came. A closed or
// empty list ignores the click.
void TF_orcamentos::TituloClicado(const QString &fieldName)
{
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty())
        return;
    const QString campo = fieldName.toUpper();
    static const QStringList daConsulta{u"NOME_VEND"_s, u"NOME_CLI"_s, u"BAIRRO"_s, u"CIDADE"_s,
                                        u"APELIDO_TIPO_MOVTO"_s};
    if (daConsulta.contains(campo)) {
        // Set before the query, so that the query runs with the new order column already in place.
        colunaOrdem_ = campo;
        ConsultaPedidos();
    } else if (campo == u"DESC_SIT"_s) {
        colunaOrdem_ = u"SITUACAO"_s;
    } else {
        colunaOrdem_ = fieldName;
    }
}

void TF_orcamentos::buildAcoes(QToolBar *bar)
{
    const auto tool = [&](const char16_t *name, const char16_t *caption, const char16_t *hint) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromUtf16(name));
        b->setText(QString::fromUtf16(caption));
        b->setToolTip(QString::fromUtf16(hint));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    tbimprime = tool(u"tbimprime", u"Imprimir", u"Imprimir");
    PopupMenu1 = new QMenu(tbimprime);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    static const char16_t *const romaneio[] = {
        u"Romaneio de Separação",    u"Romaneio de Separação II", u"Romaneio de Separação III",
        u"Romaneio de Separação IV", u"Romaneio de Separação V",  u"Romaneio de Separação VI",
        u"Romaneio de Separação VII"};
    // Runs parallel to the captions above: position i here is the action of caption i.
    // AjustaMenuImpressao keeps the rights in the same order, so an entry added or moved has to
    // change in the three lists together.
    const std::function<void()> feitos[] = {[this] { Romaneiodeseparao1Click(); },
                                            [this] { RomaneiodeSeparaoII1Click(); },
                                            [this] { RomaneiodeSeparaoIII1Click(); },
                                            [this] { RomaneiodeSeparacaoIV1Click(); },
                                            [this] { RomaneiodeSeparaoVClick(); },
                                            [this] { RomaneiodeSeparacaoVIClick(); },
                                            [this] { RomaneiodeSeparacaoVIIClick(); }};
    for (const char16_t *r : romaneio) {
        // The size of romaneios before the append is the index of the entry being added, so the
        // first gets feitos[0] and the seventh feitos[6]. This holds because romaneios starts
        // empty, hence one call per window. The function is copied into the lambda since the array
        // ends with this method.
        QAction *a = PopupMenu1->addAction(QString::fromUtf16(r));
        connect(a, &QAction::triggered, this,
                [f = feitos[romaneios.size()]] { ui::guarded(f); });
        romaneios << a;
    }
    romaneios[1]->setToolTip(u"2 Pedidos por Página"_s);
    PopupMenu1->addSeparator();
    PedidoVenda = PopupMenu1->addAction(u"Pedido de Venda"_s);
    PedidoVenda->setToolTip(u"Reimpressão do Pedido de Venda"_s);
    Etique1 = PopupMenu1->addAction(u"Imprime Etiquetas Volumes"_s);
    // Stays hidden until preencheFiltros has the parameter, so the entry does not appear before it
    // is known to apply.
    Etique1->setVisible(false);
    EtiquetaGS1 = PopupMenu1->addAction(u"Etiqueta GS1-128"_s);
    connect(PedidoVenda, &QAction::triggered, this, [this] { ui::guarded([this] { Pedido1Click(); }); });
    connect(Etique1, &QAction::triggered, this, [this] { ui::guarded([this] { Etique1Click(); }); });
    connect(EtiquetaGS1, &QAction::triggered, this,
            [this] { ui::guarded([this] { EtiquetaGS1128Click(); }); });
    tbimprime->setMenu(PopupMenu1);
    tbimprime->setPopupMode(QToolButton::InstantPopup);

    ToolButton1 = tool(u"ToolButton1", u"Separação", u"Separação");
    ToolButton2 = tool(u"ToolButton2", u"Todos p/ Separação", u"Colocar todos em separação");
    btnTodosEmProcesso =
        tool(u"btnTodosEmProcesso", u"Todos Em Processo", u"Colocar todos Em Processo");
    ToolButton3 = tool(u"ToolButton3", u"Desbloquear", u"Desbloqueia Pedido por Concorrência");
    tbEnvPDEmail = tool(u"tbEnvPDEmail", u"E-mail", u"Envia pedido por e-mail");
    tbTitulosCli = tool(u"tbTitulosCli", u"Títulos do Cliente", u"Títulos do Cliente");
    // Starts hidden; MudaPagina shows it on the customer-service page and hides it again on the
    // way back.
    mostra(tbTitulosCli, false);
    tbCapturaAFV = tool(u"tbCapturaAFV", u"Captura AFV", u"Captura AFV");
    // Starts hidden; showEvent decides whether this user gets it.
    mostra(tbCapturaAFV, false);
    for (QToolButton *b : {tbEnvPDEmail, tbTitulosCli, tbCapturaAFV})
        connect(b, &QToolButton::clicked, this, [this] { rotinaIndisponivel(); });
    connect(ToolButton1, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { separaExecute(); }); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { ToolButton2Click(); }); });
    connect(btnTodosEmProcesso, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnTodosEmProcessoClick(); }); });
    connect(ToolButton3, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { ToolButton3Click(); }); });
    auto *separa = new QAction(this);
    separa->setObjectName(u"separa"_s);
    separa->setShortcut(Qt::Key_F12);
    addAction(separa);
    // F12 does only what the visible button does.
    connect(separa, &QAction::triggered, this, [this] { ui::guarded([this] { separaExecute(); }); });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Goes through QWidget::close, so a closeEvent handler is asked just as with the title bar's
    // button.
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void TF_orcamentos::rotinaIndisponivel()
{
    MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
}

// Must run again after a page change as well as on show. On the customer-service page the set of
// rights is left empty without a query, which hides the picking lists, the situation buttons, the
// unblock button and the GS1-128 entry in one go. Etique1Click looks at that entry's visibility,
// so its GS1-128 offer disappears there too.
void TF_orcamentos::AjustaMenuImpressao()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const bool pedidos = !AtendimentoCliente();
    const QSet<int> itens =
        pedidos ? DireitosPaginaPedidos(dm_->Connection(), db::currentCompany(), user.userCode)
                : QSet<int>();
    static const int itensRomaneio[] = {RomaneioI, RomaneioII, RomaneioIII, RomaneioIV,
                                        RomaneioV, RomaneioVI, RomaneioVII};
    for (int i = 0; i < romaneios.size(); ++i)
        romaneios[i]->setVisible(itens.contains(itensRomaneio[i]));
    // Kept in a member as well as in the buttons' visibility, so the right remains known to code
    // that is not started from a button.
    podeAlterarSituacao_ = itens.contains(Situacoes);
    for (QToolButton *b : {ToolButton1, ToolButton2, btnTodosEmProcesso})
        mostra(b, podeAlterarSituacao_);
    mostra(ToolButton3, itens.contains(Desbloquear));
    EtiquetaGS1->setVisible(itens.contains(ItemDireitoLista::EtiquetaGS1));
}

// Returns true when the page asked for is showing, including when it already was, and false when
// the right is missing, in which case nothing has changed. Index 1 is the customer-service page;
// any other index is checked against the order page's right.
bool TF_orcamentos::MudaPagina(int index)
{
    if (index == pgcPedidos->currentIndex())
        return true;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int item =
        index == 1 ? ItemDireitoLista::AtendimentoCliente : ItemDireitoLista::PaginaPedidos;
    if (!VerificaAcessoRotina(dm_->Connection(), db::currentCompany(), user.userCode, u"Vendas"_s,
                              1, 2, item))
        return false;
    // The page changes before the menu is adjusted, because AjustaMenuImpressao chooses its rights
    // by AtendimentoCliente().
    pgcPedidos->setCurrentIndex(index);
    AjustaMenuImpressao();
    AjustaLarguraPagina(index);
    mostra(tbTitulosCli, index == 1);
    // The page prepares itself before the cursor goes to the customer code, and the list's reload
    // comes last, for either page.
    if (index == 1) {
        pagAtendimento->tbsAtendCliShow();
        Ecli->setFocus();
    }
    RadioButton2Click();
    return true;
}

bool TF_orcamentos::eventFilter(QObject *watched, QEvent *event)
{
    // The user's click on a page tab asks for the change; the program's own changes (the menu's
    // customer-service row) do not.
    if (pgcPedidos && watched == pgcPedidos->tabBar() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int index = pgcPedidos->tabBar()->tabAt(mouse->position().toPoint());
        // A press on the current tab goes on to Qt. For another tab the press is swallowed even
        // when MudaPagina refuses, otherwise the tab bar would change the page by itself and
        // bypass the right.
        if (index >= 0 && index != pgcPedidos->currentIndex()) {
            ui::guarded([this, index] { MudaPagina(index); });
            return true;
        }
    }
    if (watched == grdPedidos && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_I && key->modifiers() == Qt::AltModifier) {
            ui::guarded([this] { ImprimePedidoAtual(); });
            return true;
        }
    }
    // The fixed columns are a separate view placed over the grid and have to follow its size. The
    // event is not consumed, so the grid still handles its own resize.
    if (watched == grdPedidos && event->type() == QEvent::Resize && grdFixas &&
        grdFixas->isVisible())
        posicionaColunasFixas();
    // Leaving a blank customer or product code by the user's own move opens the lookup; the
    // window losing the focus (to the lookup itself, to another window) does not.
    if ((watched == edtCodCli || watched == edtCodProd) && event->type() == QEvent::FocusOut) {
        // The reason tells a move by Tab or mouse from a window change or an opening popup.
        // Without it the lookup would reopen when its own window takes the focus from the still
        // blank edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            static_cast<QLineEdit *>(watched)->text().trimmed().isEmpty()) {
            // The choice is fixed now and carried by value into the queued call. That call is tied
            // to this window, so Qt drops it if the window is destroyed before it runs.
            const bool cliente = watched == edtCodCli;
            // After the focus has moved: the modal lookup does not run inside the event.
            QMetaObject::invokeMethod(
                this,
                [this, cliente] {
                    ui::guarded([this, cliente] {
                        if (cliente)
                            ConsultaClienteEmBranco();
                        else
                            ConsultaProdutoEmBranco();
                    });
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on each show, not just the first: the chosen order column is forgotten and the rights are
// read again, so a change in them reaches the buttons when the list is shown again.
void TF_orcamentos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ligaAtivacao();
    colunaOrdem_.clear();
    ui::guarded([this] {
        AjustaMenuImpressao();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        mostra(tbCapturaAFV,
               VerificaUsoCapturaPda(dm_->Connection(), db::currentCompany(), user.userCode));
    });
}

// Adds an object whose existence holds the automatic refresh back. Null and an object already in
// the set are ignored, so there is one connection per reason. With two windows open the set holds
// two, and the timer starts again when the second is destroyed.
void TF_orcamentos::PausaAtualizacao(QObject *motivo)
{
    if (!motivo || motivos_.contains(motivo))
        return;
    motivos_.insert(motivo);
    // The pause ends by itself with the object's life. By then it is partly destroyed, so the
    // pointer serves just as a key to the set.
    connect(motivo, &QObject::destroyed, this, [this, motivo] { retomaAtualizacao(motivo); });
    ajustaTimer();
}

void TF_orcamentos::retomaAtualizacao(QObject *motivo)
{
    if (motivos_.remove(motivo)) {
        // Disconnected so that a reason released while still alive can be added again later
        // without a second connection to its end.
        disconnect(motivo, &QObject::destroyed, this, nullptr);
        ajustaTimer();
    }
}

// Derives the timer's state from the set alone, so it can be called after any change to it.
// Starting a timer that already runs begins its interval anew.
void TF_orcamentos::ajustaTimer()
{
    if (motivos_.isEmpty())
        Timer1->start();
    else
        Timer1->stop();
}

void TF_orcamentos::pausaPelasJanelasAbertas()
{
    // Catches windows that were already open and so did not register themselves with this list.
    // Calling it repeatedly does no harm, since PausaAtualizacao skips a window it already holds.
    for (const QString &classe : {ClasseBroker(), ClasseEnvioEmail()})
        if (QWidget *w = ui::instanciaUnica(classe))
            PausaAtualizacao(w);
}

void TF_orcamentos::Timer1Timer()
{
    // Asked again at the tick, apart from stopping the timer. A skipped tick leaves the timer as
    // it is, so the next one, if it comes, asks anew.
    if (AtualizacaoPausada())
        return;
    RadioButton2Click();
}

} // namespace tarvo::sales
