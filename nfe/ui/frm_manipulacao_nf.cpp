#include "nfe/ui/frm_manipulacao_nf.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_digitada_cabecalho.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace manipulacaoui {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// "code-caption" lists whose value is the code before the first '-'.
const char *const kOrigens[] = {
    "0-Nacional",
    "1-Estrangeira - Importação Direta",
    "2-Estrangeira - Adquirida no mercado interno",
    "3-Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% ",
    "4-Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
    "básicos de que tratam o Decreto-Lei nº 288/67, e as leis nºs: 8248/91, "
    "8387/91,0176/01,11484/07",
    "5-Nacional, mercadoria ou bem com Conteúdo de Importação inferior a 40%.",
    "6-Estrangeira - Importação direta, sem similar nacional, constante em lista de Resolução "
    "CAMEX e gás natural",
    "7-Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista de "
    "Resolução do CAMEX e gás natural",
    "8-Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"};
const char *const kCstPisCofins[] = {"00-Não definido",
                                     "01-Tributado pela alíquota",
                                     "06-Não Tributado (alíquota zero)",
                                     "07-Não Tributado (Isenta)",
                                     "08-Não Tributado (Sem incidência)",
                                     "09-Não Tributado (Suspensão)",
                                     "50-Oper.c/ Direito a Créd. Trib. Merc. Int.",
                                     "51-Oper.c/ Direito a Créd. Não Trib. Merc. Int.",
                                     "52-Oper.c/ Direito a Créd. Exportação",
                                     "60-Crédito Presumido Trib. Merc. Int.",
                                     "61-Crédito Presumido Não Trib. Merc. Int.",
                                     "62-Crédito Presumido Exportação",
                                     "70-Aquisição s/ Direito a Crédito",
                                     "71-Aquisição c/ Isenção",
                                     "72-Aquisição c/ Suspensão",
                                     "73-Aquisição c/ Alíq.Zero",
                                     "74-Aquisição s/ Incidência da Contrib.",
                                     "75-Aquisicão por S.T",
                                     "99-Outras Operações"};

void preencheCodigos(QComboBox *combo, const char *const *inicio, const char *const *fim)
{
    for (const char *const *p = inicio; p != fim; ++p) {
        const QString texto = lit(*p);
        combo->addItem(texto, texto.left(texto.indexOf(QLatin1Char('-'))));
    }
    combo->setCurrentIndex(-1);
}

QComboBox *lista(QWidget *pai, const char *nome,
                 std::initializer_list<std::pair<const char *, const char *>> opcoes)
{
    auto *combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    for (const auto &o : opcoes)
        combo->addItem(lit(o.second), lit(o.first));
    return combo;
}

// Selects the item of `codigo`, adding it when the list lacks it so a stored value survives.
void seleciona(QComboBox *combo, const QVariant &codigo)
{
    int i = combo->findData(codigo);
    if (i < 0 && !codigo.toString().trimmed().isEmpty()) {
        combo->addItem(codigo.toString(), codigo);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

QLineEdit *edit(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

} // namespace manipulacaoui

using manipulacaoui::lit;

TfrmManipulacaoNF::TfrmManipulacaoNF(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmManipulacaoNF"));
    setWindowTitle(Caption());
    auto *barra = new QToolBar(body());
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    for (QAction *a : {actAlterar, actSalvar, actCancelar})
        barra->addAction(a);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(barra);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    pgcPrincipal->addTab(montaPesquisa(), lit("..&Pesquisa.."));
    pgcPrincipal->addTab(montaDetalhe(), lit("..&Detalhes.."));
    corpo->addWidget(pgcPrincipal, 1);

    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(spbPesq, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(edtTxtPesquisa, &QLineEdit::returnPressed, this, [this] { Pesquisar(); });
    for (QRadioButton *r : rdbOpc)
        connect(r, &QRadioButton::toggled, this, [this] { rdbOpcClick(); });
    connect(tlbAlterarItem, &QPushButton::clicked, this, [this] { tlbAlterarItemClick(); });
    connect(tlbSalvarItem, &QPushButton::clicked, this, [this] { tlbSalvarItemClick(); });
    connect(tlbCancelarItem, &QPushButton::clicked, this, [this] { tlbCancelarItemClick(); });
    FormShow();
}

TfrmManipulacaoNF::~TfrmManipulacaoNF() = default;

QString TfrmManipulacaoNF::Caption()
{
    return lit(":: Manipulação de NF ::");
}

QWidget *TfrmManipulacaoNF::montaPesquisa()
{
    auto *pagina = new QWidget(pgcPrincipal);
    auto *v = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    const char *const rotulos[] = {"Cód. Lançamento", "NF", "Razão Social", "CFOP",
                                   "Período de Emissão"};
    for (int i = 0; i < 5; ++i) {
        rdbOpc[i] = new QRadioButton(lit(rotulos[i]), pagina);
        rdbOpc[i]->setObjectName(QStringLiteral("rdbOpc%1").arg(i + 1));
        opcoes->addWidget(rdbOpc[i]);
    }
    rdbOpc[1]->setChecked(true);
    opcoes->addStretch(1);
    v->addLayout(opcoes);
    auto *linha = new QHBoxLayout;
    edtTxtPesquisa = manipulacaoui::edit(pagina, "edtTxtPesquisa");
    ckbPorSemelhanca = new QCheckBox(lit("Por Semelhança"), pagina);
    ckbPorSemelhanca->setObjectName(QStringLiteral("ckbPorSemelhanca"));
    ckbPorSemelhanca->setChecked(true);
    mskDtIni = new QDateEdit(QDate::currentDate(), pagina);
    mskDtIni->setObjectName(QStringLiteral("mskDtIni"));
    mskDtFim = new QDateEdit(QDate::currentDate(), pagina);
    mskDtFim->setObjectName(QStringLiteral("mskDtFim"));
    for (QDateEdit *d : {mskDtIni, mskDtFim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    spbPesq = new QPushButton(lit("Pesquisar"), pagina);
    spbPesq->setObjectName(QStringLiteral("spbPesq"));
    linha->addWidget(edtTxtPesquisa, 1);
    linha->addWidget(ckbPorSemelhanca);
    lblDtIni = new QLabel(lit("Dt.Inicial"), pagina);
    lblDtIni->setObjectName(QStringLiteral("lblDtIni"));
    lblDtFim = new QLabel(lit("Dt.Final"), pagina);
    lblDtFim->setObjectName(QStringLiteral("lblDtFim"));
    linha->addWidget(lblDtIni);
    linha->addWidget(mskDtIni);
    linha->addWidget(lblDtFim);
    linha->addWidget(mskDtFim);
    linha->addWidget(spbPesq);
    v->addLayout(linha);
    dbGridMain = new QTableWidget(0, 9, pagina);
    dbGridMain->setObjectName(QStringLiteral("dbGridMain"));
    dbGridMain->setHorizontalHeaderLabels({lit("Filial"), lit("Cód.Lanc"), lit("NF"), lit("Série"),
                                           lit("Espécie"), lit("CFOP"), lit("Dt.Emissão"),
                                           lit("Cliente"), lit("Observação")});
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMain->verticalHeader()->hide();
    v->addWidget(dbGridMain, 1);
    return pagina;
}

QWidget *TfrmManipulacaoNF::montaDetalhe()
{
    using namespace manipulacaoui;
    auto *pagina = new QWidget(pgcPrincipal);
    auto *v = new QVBoxLayout(pagina);
    auto *cab = new QGroupBox(lit("Nota Fiscal"), pagina);
    auto *g = new QGridLayout(cab);
    edtNFComplementar = edit(cab, "edtNFComplementar");
    edtNFComplementar->setReadOnly(true);
    dbeObs = edit(cab, "dbeObs");
    cbxTransp = new QComboBox(cab);
    cbxTransp->setObjectName(QStringLiteral("cbxTransp"));
    cbxFreteConta = new QComboBox(cab);
    cbxFreteConta->setObjectName(QStringLiteral("cbxFreteConta"));
    for (const auto &m : invoicing::ModalidadesFrete())
        cbxFreteConta->addItem(m.first, m.second);
    dbeQtd = edit(cab, "dbeQtd");
    dbeNumero = edit(cab, "dbeNumero");
    dbeMarca = edit(cab, "dbeMarca");
    dbeEspecie = edit(cab, "dbeEspecie");
    cbxSituacao = lista(cab, "cbxSituacao",
                        {{"0", "Pronta para processamento"},
                         {"1", "XML gerado"},
                         {"2", "Assinada"},
                         {"3", "Validada"},
                         {"4", "Em processo SEFAZ"},
                         {"5", "Autorizada"},
                         {"6", "Rejeitada SEFAZ"},
                         {"7", "DANFE impresso"},
                         {"8", "Denegada"}});
    cbxStatus =
        lista(cab, "cbxStatus",
              {{"0", "Autorizada"}, {"1", "Cancelada"}, {"2", "Denegada"}, {"3", "Rejeitada"}});
    dbeProtocoloNFe = edit(cab, "dbeProtocoloNFe");
    dbeProtocoloNFe->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), dbeProtocoloNFe));
    cbxDanfeImpresso = lista(cab, "cbxDanfeImpresso", {{"S", "Sim"}, {"N", "Não"}});
    const std::pair<const char *, QWidget *> campos[] = {{"NF Compl.", edtNFComplementar},
                                                         {"Observação", dbeObs},
                                                         {"Transportadora", cbxTransp},
                                                         {"Frete por Conta", cbxFreteConta},
                                                         {"Qtd.", dbeQtd},
                                                         {"Número", dbeNumero},
                                                         {"Marca", dbeMarca},
                                                         {"Espécie", dbeEspecie},
                                                         {"Situação NF-e", cbxSituacao},
                                                         {"Status NF-e", cbxStatus},
                                                         {"Protocolo NF-e", dbeProtocoloNFe},
                                                         {"DANFE Impresso", cbxDanfeImpresso}};
    int n = 0;
    for (const auto &c : campos) {
        g->addWidget(new QLabel(lit(c.first), cab), n / 3, (n % 3) * 2);
        g->addWidget(c.second, n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    v->addWidget(cab);

    auto *itens = new QGroupBox(lit("Itens"), pagina);
    auto *gi = new QGridLayout(itens);
    grdItens = new QTableWidget(0, 4, itens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setHorizontalHeaderLabels(
        {lit("Produto"), lit("CST ICMS"), lit("CST PIS"), lit("CST COFINS")});
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItens->verticalHeader()->hide();
    grdItens->horizontalHeader()->setStretchLastSection(true);
    cbxOrigem = new QComboBox(itens);
    cbxOrigem->setObjectName(QStringLiteral("cbxOrigem"));
    preencheCodigos(cbxOrigem, std::begin(kOrigens), std::end(kOrigens));
    cbxCstIcms = new QComboBox(itens);
    cbxCstIcms->setObjectName(QStringLiteral("cbxCstIcms"));
    cbxCstPis = new QComboBox(itens);
    cbxCstPis->setObjectName(QStringLiteral("cbxCstPis"));
    preencheCodigos(cbxCstPis, std::begin(kCstPisCofins), std::end(kCstPisCofins));
    cbxCstCofins = new QComboBox(itens);
    cbxCstCofins->setObjectName(QStringLiteral("cbxCstCofins"));
    preencheCodigos(cbxCstCofins, std::begin(kCstPisCofins), std::end(kCstPisCofins));
    for (QComboBox *c : {cbxOrigem, cbxCstIcms, cbxCstPis, cbxCstCofins}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(20);
    }
    tlbAlterarItem = new QPushButton(lit("Editar"), itens);
    tlbAlterarItem->setObjectName(QStringLiteral("tlbAlterarItem"));
    tlbSalvarItem = new QPushButton(lit("Salvar"), itens);
    tlbSalvarItem->setObjectName(QStringLiteral("tlbSalvarItem"));
    tlbCancelarItem = new QPushButton(lit("Cancelar"), itens);
    tlbCancelarItem->setObjectName(QStringLiteral("tlbCancelarItem"));
    gi->addWidget(grdItens, 0, 0, 1, 8);
    const std::pair<const char *, QComboBox *> editores[] = {{"Origem", cbxOrigem},
                                                             {"CST ICMS", cbxCstIcms},
                                                             {"CST PIS", cbxCstPis},
                                                             {"CST COFINS", cbxCstCofins}};
    n = 0;
    for (const auto &e : editores) {
        gi->addWidget(new QLabel(lit(e.first), itens), 1 + n / 2, (n % 2) * 2);
        gi->addWidget(e.second, 1 + n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QPushButton *b : {tlbAlterarItem, tlbSalvarItem, tlbCancelarItem})
        botoes->addWidget(b);
    gi->addLayout(botoes, 3, 0, 1, 4);
    v->addWidget(itens, 1);
    return pagina;
}

void TfrmManipulacaoNF::carregaListas()
{
    cbxTransp->clear();
    cbxTransp->addItem(QString(), 0);
    QSqlQuery t = db_.exec(lit("SELECT COD_TRANSP, RAZAO_SOCIAL, PLACA FROM NF_TRANSP"
                               " WHERE COD_EMP = ? ORDER BY COD_TRANSP"),
                           {db::currentCompany()});
    while (t.next())
        cbxTransp->addItem(t.value(1).toString().trimmed() + lit(" - ") +
                               t.value(2).toString().trimmed(),
                           t.value(0).toInt());
    cbxCstIcms->clear();
    QSqlQuery c = db_.exec(lit("SELECT COD_CST, DESCRICAO FROM CE_CST ORDER BY SEQ"));
    while (c.next())
        cbxCstIcms->addItem(c.value(0).toString().trimmed() + lit(" - ") +
                                c.value(1).toString().trimmed(),
                            c.value(0).toString().trimmed());
}

void TfrmManipulacaoNF::FormShow()
{
    try {
        carregaListas();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    rdbOpcClick();
    Pesquisar();
    modoEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmManipulacaoNF::rdbOpcClick()
{
    const bool periodo = rdbOpc[4]->isChecked();
    edtTxtPesquisa->setVisible(!periodo);
    // The dates' captions go with their fields.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(mskDtIni),
                       static_cast<QWidget *>(lblDtFim), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(spbPesq)})
        w->setVisible(periodo);
    ckbPorSemelhanca->setChecked(!periodo);
}

void TfrmManipulacaoNF::Pesquisar()
{
    using C = FiltroManipulacaoNF::Campo;
    FiltroManipulacaoNF f;
    const C campos[] = {C::CodLanc, C::NF, C::RazaoSocial, C::CFOP, C::Periodo};
    for (int i = 0; i < 5; ++i)
        if (rdbOpc[i]->isChecked())
            f.campo = campos[i];
    if (f.campo != C::Periodo && edtTxtPesquisa->text().trimmed().isEmpty())
        f.campo = C::Nenhum;
    f.texto = edtTxtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    f.inicio = mskDtIni->date();
    f.fim = mskDtFim->date();
    try {
        lista_ = ListaManipulacaoNF(db_, db::currentCompany(), f);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    const char *const colunas[] = {"FILIAL", "COD_LANC",   "NF",           "SERIE", "ESPECIE_NF",
                                   "CFOP",   "DT_EMISSAO", "RAZAO_SOCIAL", "OBS"};
    dbGridMain->setRowCount(int(lista_.size()));
    for (int r = 0; r < lista_.size(); ++r)
        for (int c = 0; c < 9; ++c) {
            const QVariant v = lista_.value(r, QLatin1String(colunas[c]));
            const QString texto =
                c == 6 ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString().trimmed();
            dbGridMain->setItem(r, c, new QTableWidgetItem(texto));
        }
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
    actAlterar->setEnabled(!editando_ && !lista_.isEmpty());
}

int TfrmManipulacaoNF::valorLista(const char *coluna) const
{
    return lista_.value(dbGridMain->currentRow(), QLatin1String(coluna)).toInt();
}

void TfrmManipulacaoNF::modoEdicao(bool editando)
{
    editando_ = editando;
    actAlterar->setEnabled(!editando && !lista_.isEmpty());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    dbGridMain->setEnabled(!editando);
    for (QWidget *w : {static_cast<QWidget *>(dbeObs), static_cast<QWidget *>(cbxTransp),
                       static_cast<QWidget *>(cbxFreteConta), static_cast<QWidget *>(dbeQtd),
                       static_cast<QWidget *>(dbeNumero), static_cast<QWidget *>(dbeMarca),
                       static_cast<QWidget *>(dbeEspecie), static_cast<QWidget *>(cbxSituacao),
                       static_cast<QWidget *>(cbxStatus), static_cast<QWidget *>(dbeProtocoloNFe),
                       static_cast<QWidget *>(cbxDanfeImpresso)})
        w->setEnabled(editando);
    for (QPushButton *b : {tlbAlterarItem, tlbSalvarItem, tlbCancelarItem})
        b->setEnabled(editando);
    editoresItem(false);
}

void TfrmManipulacaoNF::editoresItem(bool habilitados)
{
    for (QComboBox *c : {cbxOrigem, cbxCstIcms, cbxCstPis, cbxCstCofins})
        c->setEnabled(habilitados);
    if (!habilitados)
        itemEditado_ = -1;
}

void TfrmManipulacaoNF::mostraItens()
{
    QHash<int, QString> produtos;
    QSqlQuery q =
        db_.exec(lit("SELECT I.ITEM, P.DESCRICAO FROM NF_LANC_ITEM I LEFT JOIN CE_PRODUTOS P"
                     " ON P.COD_EMP = I.COD_EMP AND P.CODBARRAS = I.PRODUTO"
                     " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ?"),
                 {db::currentCompany(), valorLista("COD_DIV"), valorLista("COD_LANC")});
    while (q.next())
        produtos.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    grdItens->setRowCount(int(itens_.size()));
    for (int r = 0; r < itens_.size(); ++r) {
        const ItemManipulacaoNF &i = itens_[r];
        const QString textos[] = {produtos.value(i.item), SitTribManipulacao(i.origem, i.cstIcms),
                                  i.cstPis, i.cstCofins};
        for (int c = 0; c < 4; ++c)
            grdItens->setItem(r, c, new QTableWidgetItem(textos[c]));
    }
    if (!itens_.isEmpty() && grdItens->currentRow() < 0)
        grdItens->selectRow(0);
}

void TfrmManipulacaoNF::actAlterarExecute()
{
    using manipulacaoui::seleciona;
    if (editando_ || lista_.isEmpty() || dbGridMain->currentRow() < 0)
        return;
    const int empresa = db::currentCompany();
    const int filial = valorLista("COD_DIV"), codLanc = valorLista("COD_LANC");
    try {
        if (NotaAutorizadaManipulacao(db_, empresa, filial, codLanc)) {
            MensagemSistema(lit("Nota Fiscal Autorizada, alteração não permitida!"),
                            QStringLiteral("I"));
            return;
        }
        const CabecalhoManipulacaoNF c = LeCabecalhoManipulacao(db_, empresa, filial, codLanc);
        itens_ = LeItensManipulacao(db_, empresa, filial, codLanc);
        const QString complementar =
            lista_.value(dbGridMain->currentRow(), QStringLiteral("NFE_CHAVEACESSO_NFCOMP"))
                .toString()
                .trimmed();
        edtNFComplementar->setText(
            complementar.isEmpty() ? QString()
                                   : db_.scalar(lit("SELECT NF FROM NF_LANC WHERE COD_EMP = ? AND"
                                                    " TRIM(NFE_CHAVEACESSO) = ?"),
                                                {empresa, complementar})
                                         .toString());
        dbeObs->setText(c.obs);
        seleciona(cbxTransp, c.codTransp);
        seleciona(cbxFreteConta, c.freteConta);
        dbeQtd->setText(c.qtd);
        dbeNumero->setText(c.numero);
        dbeMarca->setText(c.marca);
        dbeEspecie->setText(c.especie);
        seleciona(cbxSituacao, c.situacao);
        seleciona(cbxStatus, c.status);
        dbeProtocoloNFe->setText(c.protocolo);
        seleciona(cbxDanfeImpresso, c.danfeImpresso);
        mostraItens();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    pgcPrincipal->setCurrentIndex(1);
    modoEdicao(true);
    stbPainel0->setText(lit("Alterar"));
}

void TfrmManipulacaoNF::tlbAlterarItemClick()
{
    using manipulacaoui::seleciona;
    const int r = grdItens->currentRow();
    if (!editando_ || r < 0 || r >= itens_.size())
        return;
    itemEditado_ = r;
    const ItemManipulacaoNF &i = itens_[r];
    seleciona(cbxOrigem, i.origem);
    seleciona(cbxCstIcms, i.cstIcms);
    seleciona(cbxCstPis, i.cstPis);
    seleciona(cbxCstCofins, i.cstCofins);
    const int guardado = itemEditado_;
    editoresItem(true);
    itemEditado_ = guardado;
}

void TfrmManipulacaoNF::tlbSalvarItemClick()
{
    if (itemEditado_ < 0)
        return;
    if (cbxOrigem->currentData().toString().isEmpty()) {
        MensagemSistema(lit("Por favor, defina a origem da mercadoria para geração da Situação "
                            "Tributária completa do ICMS."),
                        QStringLiteral("I"));
        cbxOrigem->setFocus();
        return;
    }
    ItemManipulacaoNF &i = itens_[itemEditado_];
    i.origem = cbxOrigem->currentData().toString();
    i.cstIcms = cbxCstIcms->currentData().toString();
    i.cstPis = cbxCstPis->currentData().toString();
    i.cstCofins = cbxCstCofins->currentData().toString();
    editoresItem(false);
    mostraItens();
}

void TfrmManipulacaoNF::tlbCancelarItemClick()
{
    editoresItem(false);
}

void TfrmManipulacaoNF::actSalvarExecute()
{
    if (!editando_)
        return;
    if (itemEditado_ >= 0) {
        tlbSalvarItemClick();
        if (itemEditado_ >= 0)
            return;
    }
    CabecalhoManipulacaoNF c;
    c.obs = dbeObs->text();
    c.codTransp = cbxTransp->currentData().toInt();
    c.freteConta = cbxFreteConta->currentData().toInt();
    c.qtd = dbeQtd->text();
    c.numero = dbeNumero->text();
    c.marca = dbeMarca->text();
    c.especie = dbeEspecie->text();
    c.situacao = cbxSituacao->currentData().toString();
    c.status = cbxStatus->currentData().toString();
    c.protocolo = dbeProtocoloNFe->text().trimmed();
    c.danfeImpresso = cbxDanfeImpresso->currentData().toString();
    try {
        SalvaManipulacaoNF(db_, db::currentCompany(), valorLista("COD_DIV"), valorLista("COD_LANC"),
                           c, itens_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    modoEdicao(false);
    Pesquisar();
    pgcPrincipal->setCurrentIndex(0);
    stbPainel0->setText(lit("Gravado"));
}

void TfrmManipulacaoNF::actCancelarExecute()
{
    if (!editando_)
        return;
    itens_.clear();
    modoEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
    stbPainel0->setText(lit("Cancelado"));
}

} // namespace tarvo::nfe
