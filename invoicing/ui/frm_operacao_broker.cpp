/*
 * Guides the user from a choice of XML files to sales orders, one at a time or in a batch. VALIDAR
 * on the configuration page checks the choices and selects the single or the batch path; Next then
 * reads the files into cabecalho_ and itens_, or pedidosLote_ and itensLote_. The VALIDAR of the
 * next page marks those records and opens the matching inclusion page. ligaPaginas ties the steps
 * to page changes through enter and leave hooks. The member lists hold the data and the grids are
 * rebuilt from them, so a changed record shows after mostraItens or mostraLote.
 */
#include "invoicing/ui/frm_operacao_broker.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/window_opener.h"
#include "nfe/inclusao_broker_lote.h"
#include "sales/ui/f_orcamentos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

const QString kAguardeValidando = u"Aguarde, validando informações..."_s;
const QString kProdutoNaoCadastrado =
    u"PRODUTO NÃO CADASTRADO NO SISTEMA. CADASTRE O MESMO E VALIDE NOVAMENTE O ARQUIVO XML."_s;
const QString kClienteNaoCadastrado =
    u"CLIENTE NÃO CADASTRADO NO SISTEMA. CADASTRE O MESMO E VALIDE NOVAMENTE O ARQUIVO XML."_s;

QLineEdit *campo(const char *nome, QWidget *pai, bool soLeitura = true)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(soLeitura);
    return e;
}

QPushButton *botao(const char *nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QProgressBar *barra(const char *nome, QWidget *pai)
{
    auto *b = new QProgressBar(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setValue(0);
    return b;
}

QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    return l;
}

// setModel does not take ownership, so the model needs an owner of its own: the wizard for the two
// page grids, the view itself in criaItensLote. pai may be null when the caller hands the view on,
// as criaItensLote does.
QTableView *grade(const char *nome, QStandardItemModel *modelo, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    return g;
}

// One grid column: its title and how a value shows (decimals; -1 text, -2 date).
struct Coluna {
    const char *titulo;
    int casas = -1;
};

// Titles and cells are matched by position alone: the order given here must be the order in which
// linhaItem or mostraLote lists its cells. The titles are decoded as UTF-8 because they are plain
// char literals with accents.
void titula(QStandardItemModel *m, std::initializer_list<Coluna> colunas)
{
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    m->setColumnCount(int(titulos.size()));
    m->setHorizontalHeaderLabels(titulos);
}

QStandardItem *celula(const QVariant &valor, int casas, const QString &validacao)
{
    auto *item = new QStandardItem;
    if (casas >= 0) {
        item->setText(formatFloat(valor.toDouble(), casas));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (casas == -2) {
        item->setText(valor.toDate().toString(u"dd/MM/yyyy"_s));
    } else {
        item->setText(valor.toString());
    }
    item->setForeground(TfrmOperacaoBroker::CorValidacao(validacao));
    return item;
}

// The batch row has 12 cells and the single-order row 14, in the order of tituloItensLote and
// tituloItens. Adding or moving a field means changing both the cells and the titles, or values
// land under the wrong heading.
QList<QStandardItem *> linhaItem(const nfe::ItemPedidoBroker &i, bool lote)
{
    const QString &v = i.VALIDACAO;
    if (lote)
        return {celula(i.ITEM, -1, v),    celula(i.COD_PROD, -1, v),  celula(i.DESCRICAO, -1, v),
                celula(i.EAN, -1, v),     celula(i.VALIDACAO, -1, v), celula(i.UNID, -1, v),
                celula(i.QTD, 3, v),      celula(i.VR_CUSTO, 2, v),   celula(i.VR_UNIT, 2, v),
                celula(i.VR_TOTAL, 2, v), celula(i.PESO_BRUTO, 3, v), celula(i.COD_PED, -1, v)};
    return {celula(i.ITEM, -1, v),      celula(i.COD_PROD, -1, v), celula(i.DESCRICAO, -1, v),
            celula(i.EAN, -1, v),       celula(i.UNID, -1, v),     celula(i.QTD, 3, v),
            celula(i.VR_CUSTO, 2, v),   celula(i.VR_UNIT, 2, v),   celula(i.DESCONTO, 2, v),
            celula(i.VR_TOTAL, 2, v),   celula(i.QTD_SOLIC, 3, v), celula(i.FATOR_QTD, 3, v),
            celula(i.FATOR_UND, -1, v), celula(i.VALIDACAO, -1, v)};
}

void tituloItens(QStandardItemModel *m)
{
    titula(m, {{"Item"},
               {"Código"},
               {"Produto"},
               {"EAN"},
               {"Unid."},
               {"Quantidade"},
               {"Vr. Custo"},
               {"Vr. Unitário"},
               {"Desconto"},
               {"Vr. Total"},
               {"Qtd. Solicitada"},
               {"Fator Qtd."},
               {"Fator Und."},
               {"Validação"}});
}

void tituloItensLote(QStandardItemModel *m)
{
    titula(m, {{"Item"},
               {"Produto"},
               {"Descrição"},
               {"EAN"},
               {"Validação"},
               {"Unid."},
               {"Qtd."},
               {"Valor Custo"},
               {"Vl. Unitário"},
               {"Vl. Total"},
               {"Peso Bruto"},
               {"Linha"}});
}

bool produtoEncontrado(const nfe::ItemPedidoBroker &i)
{
    // COD_PROD is text and toInt() gives 0 for what it cannot read: "0015" becomes 15 and counts
    // as found, while a blank, "000" or "A12" gives 0 and counts as not registered.
    return i.COD_PROD.trimmed().toInt() != 0;
}

} // namespace

QString TfrmOperacaoBroker::Caption()
{
    return u":: Operação Broker ::"_s;
}

// Blank means not validated yet. OK is the single text that turns green, so a new status text
// would show in red unless a case is added here.
QColor TfrmOperacaoBroker::CorValidacao(const QString &validacao)
{
    if (validacao.trimmed().isEmpty())
        return Qt::black;
    return validacao.trimmed() == u"OK"_s ? QColor(Qt::darkGreen) : QColor(Qt::red);
}

TfrmOperacaoBroker::TfrmOperacaoBroker(db::Database &db, int company, int user, QWidget *parent)
    : ui::Wizard(parent), db_(db), company_(company), user_(user)
{
    // The same name is the key for registraInstanciaUnica and for its removal in the destructor,
    // and matches the one given to fabricaInstanciaUnica, so it must not change while the window
    // lives.
    setObjectName(u"TfrmOperacaoBroker"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    usuario_ = u.name;

    // The models must exist before the steps are added, because criaValidacao and
    // criaValidacaoLote hand them to their grids while addStep's arguments are evaluated.
    modeloItens_ = new QStandardItemModel(this);
    tituloItens(modeloItens_);
    modeloPedidoLote_ = new QStandardItemModel(this);
    titula(modeloPedidoLote_, {{""},
                               {"Cliente"},
                               {"Fantasia"},
                               {"Razão Social"},
                               {"CNPJ"},
                               {"Validação"},
                               {"Dt. Vencimento", -2},
                               {"Dt. Entrega", -2},
                               {"Vr. Pedido", 2},
                               {"Nota Fiscal Original"},
                               {"Linha"}});

    jvwInicio = addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    jvwConfiguracao = addStep(u"Configuração"_s, u"Configuração"_s,
                              u"Selecione o modo de geração do Pedido de Venda e o(s) arquivo(s) "
                              "XML."_s,
                              criaConfiguracao());
    jvwValidacao =
        addStep(u"Validação"_s, u"Validação"_s,
                u"Clique no botão para validar a criação do Pedido de Venda."_s, criaValidacao());
    jvwValidacaoLote = addStep(u"Validação em Lote"_s, u"Validação em Lote"_s,
                               u"Clique no botão para validar a criação dos Pedidos de Venda."_s,
                               criaValidacaoLote());
    jvwPedido = addStep(u"Inclusão do Pedido"_s, u"Inclusão do Pedido"_s,
                        u"ATENÇÃO: Aguarde a inclusão do Pedido de Venda"_s, criaPedido());
    jvwPedidoLote = addStep(u"Inclusão do Pedido em Lote"_s, u"Inclusão do Pedido em Lote"_s,
                            u"Aguarde..."_s, criaPedidoLote());
    jvwFim = addStep(u"Fim"_s, u"Fim"_s, QString(), criaFim());

    setBackCaption(u"< &Voltar"_s);
    setDefaultNextCaption(u"&Próximo >"_s);
    setCancelCaption(u"Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"&Ajuda"_s);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    onCancel = [this] { return EncerraOperacao(); };

    lblAguarde = new QLabel(this);
    lblAguarde->setObjectName(u"lblAguarde"_s);
    lblAguarde->hide();

    ligaPaginas();
    ui::registraInstanciaUnica(objectName(), this);
    // An order list already open stops its refresh while the wizard lives.
    if (auto *lista = ui::instanciaUnica<sales::TF_orcamentos>(sales::TF_orcamentos::ClassName()))
        lista->PausaAtualizacao(this);
    resize(1000, 620);
    // FormShow needs the combos built by criaConfiguracao and the id of the first step, so it
    // follows the addStep calls; start then opens the wizard with the lists and the greeting
    // ready.
    FormShow();
    start(jvwInicio);
}

TfrmOperacaoBroker::~TfrmOperacaoBroker()
{
    // closeEvent makes the same call on a normal close, and this one covers a wizard destroyed
    // without it. LiberaListaPedidos must therefore bear being called more than once.
    LiberaListaPedidos();
    ui::retiraInstanciaUnica(objectName(), this);
}

QWidget *TfrmOperacaoBroker::criaInicio()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(rotulo(u"Através deste assistente será possível realizar a Consultoria Broker da "
                        "Tarvo, seguindo os passos abaixo:"_s,
                        w));
    for (const QString &passo : {u"Seleção do arquivo XML para a inclusão do pedido"_s,
                                 u"Validação: Cliente, Produto e Unidade"_s,
                                 u"Geração de Pedido de Venda conforme informações do arquivo "
                                 "XML"_s})
        v->addWidget(rotulo(u"• "_s + passo, w));
    v->addStretch();
    return w;
}

QWidget *TfrmOperacaoBroker::criaConfiguracao()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    cbbFilial = new QComboBox(w);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbTipo = new QComboBox(w);
    cbbTipo->setObjectName(u"cbbTipo"_s);
    g->addWidget(rotulo(u"Filial"_s, w), 0, 0);
    g->addWidget(cbbFilial, 0, 1);
    g->addWidget(rotulo(u"Tipo de Movimento"_s, w), 1, 0);
    g->addWidget(cbbTipo, 1, 1);

    rgSelecao = new QGroupBox(u"Geração do Pedido de Venda "_s, w);
    rgSelecao->setObjectName(u"rgSelecao"_s);
    auto *r = new QHBoxLayout(rgSelecao);
    rbUnico = new QRadioButton(u"Pedido de Venda único"_s, rgSelecao);
    rbUnico->setObjectName(u"rgSelecao0"_s);
    rbLote = new QRadioButton(u"Pedido de Venda em lote"_s, rgSelecao);
    rbLote->setObjectName(u"rgSelecao1"_s);
    // Checked before the signal is connected below, so rgSelecaoClick does not run for it; the
    // fields enabled and disabled in this method must match what rgSelecaoClick gives for the
    // single mode.
    rbUnico->setChecked(true);
    r->addWidget(rbUnico);
    r->addWidget(rbLote);
    g->addWidget(rgSelecao, 2, 0, 1, 3);

    g->addWidget(rotulo(u"Selecione o arquivo para a geração do Pedido de Venda:"_s, w), 3, 0, 1,
                 3);
    edtArquivo = campo("edtArquivo", w);
    sbtAbrirDialogo = botao("sbtAbrirDialogo", u"..."_s, w);
    g->addWidget(edtArquivo, 4, 0, 1, 2);
    g->addWidget(sbtAbrirDialogo, 4, 2);
    g->addWidget(rotulo(u"Selecione vários arquivos para fazer a geração do Pedido de Venda em "
                        "lote"_s,
                        w),
                 5, 0, 1, 3);
    // Unlike edtArquivo, this box is editable: paths can be typed or removed by hand, one per
    // line, and CarregaLoteXML reads its text as it stands.
    mmArq = new QPlainTextEdit(w);
    mmArq->setObjectName(u"mmArq"_s);
    sbtAbrirMult = botao("sbtAbrirMult", u"..."_s, w);
    mmArq->setEnabled(false);
    sbtAbrirMult->setEnabled(false);
    g->addWidget(mmArq, 6, 0, 1, 2);
    g->addWidget(sbtAbrirMult, 6, 2, Qt::AlignTop);

    cxbtnValidarConfig = botao("cxbtnValidarConfig", u"VALIDAR"_s, w);
    cxpgbConfiguracao = barra("cxpgbConfiguracao", w);
    g->addWidget(cxbtnValidarConfig, 7, 0);
    g->addWidget(cxpgbConfiguracao, 7, 1, 1, 2);
    g->setColumnStretch(1, 1);

    // One connection is enough: the radio buttons share a parent and exclude each other, so a
    // change of mode toggles rbUnico exactly once.
    connect(rbUnico, &QRadioButton::toggled, this, [this] { rgSelecaoClick(); });
    connect(sbtAbrirDialogo, &QPushButton::clicked, this, [this] { sbtAbrirDialogoClick(); });
    connect(sbtAbrirMult, &QPushButton::clicked, this, [this] { sbtAbrirMultClick(); });
    connect(cxbtnValidarConfig, &QPushButton::clicked, this, [this] { cxbtnValidarConfigClick(); });
    return w;
}

QWidget *TfrmOperacaoBroker::criaValidacao()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    lblNotaOriginal = rotulo(QString(), w, "lblNotaOriginal");
    QFont negrito = lblNotaOriginal->font();
    negrito.setBold(true);
    lblNotaOriginal->setFont(negrito);
    v->addWidget(lblNotaOriginal);
    auto *g = new QGridLayout;
    edtCodCli = campo("edtCodCli", w);
    edtFantasia = campo("edtFantasia", w);
    edtRazaoSocial = campo("edtRazaoSocial", w);
    edtCNPJ = campo("edtCNPJ", w);
    edtEntrega = campo("edtEntrega", w);
    edtData = campo("edtData", w);
    edtUsuarioCad = campo("edtUsuarioCad", w);
    edtDtHrCad = campo("edtDtHrCad", w);
    edtUsuarioCad->setEnabled(false);
    edtDtHrCad->setEnabled(false);
    const int larguraData = edtData->fontMetrics().horizontalAdvance(u"00/00/0000"_s) + 24;
    edtEntrega->setMinimumWidth(larguraData);
    edtData->setMinimumWidth(larguraData);
    edtDtHrCad->setMinimumWidth(
        edtDtHrCad->fontMetrics().horizontalAdvance(u"00/00/0000 00:00:00"_s) + 24);
    const struct {
        const char16_t *titulo;
        QLineEdit *edit;
    } campos[] = {{u"Cliente", edtCodCli},           {u"Fantasia", edtFantasia},
                  {u"Razão Social", edtRazaoSocial}, {u"CNPJ", edtCNPJ},
                  {u"Entrega", edtEntrega},          {u"Data", edtData},
                  {u"Usuário Cad.", edtUsuarioCad},  {u"Dt/Hr.Cad.", edtDtHrCad}};
    // Four label and edit pairs go in a row: the sixth field, n = 5, lands in row 5 / 4 = 1 with
    // its label in column (5 % 4) * 2 = 2 and its edit in column 3.
    int n = 0;
    for (const auto &c : campos) {
        g->addWidget(rotulo(QString::fromUtf16(c.titulo), w), n / 4, (n % 4) * 2);
        g->addWidget(c.edit, n / 4, (n % 4) * 2 + 1);
        ++n;
    }
    v->addLayout(g);
    wwdbgrdItens = grade("wwdbgrdItens", modeloItens_, w);
    v->addWidget(wwdbgrdItens, 1);
    auto *h = new QHBoxLayout;
    cxbtnValidar = botao("cxbtnValidar", u"VALIDAR"_s, w);
    cxpgbValidar = barra("cxpgbValidar", w);
    h->addWidget(cxbtnValidar);
    h->addWidget(cxpgbValidar, 1);
    v->addLayout(h);
    connect(cxbtnValidar, &QPushButton::clicked, this, [this] { cxbtnValidarClick(); });
    return w;
}

QWidget *TfrmOperacaoBroker::criaValidacaoLote()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    wwdbgrdPedidoLote = grade("wwdbgrdPedidoLote", modeloPedidoLote_, w);
    // The callback builds a row's item grid from the lists as they stand when it runs, so the grid
    // carries the latest validation results.
    expansao_ = new ui::ExpandableRows(wwdbgrdPedidoLote, 0,
                                       [this](int row) { return criaItensLote(row); });
    v->addWidget(wwdbgrdPedidoLote, 1);
    auto *h = new QHBoxLayout;
    cxbtnValidarLote = botao("cxbtnValidarLote", u"VALIDAR"_s, w);
    cxpgbValidarLote = barra("cxpgbValidarLote", w);
    h->addWidget(cxbtnValidarLote);
    h->addWidget(cxpgbValidarLote, 1);
    v->addLayout(h);
    connect(cxbtnValidarLote, &QPushButton::clicked, this, [this] { cxbtnValidarLoteClick(); });
    return w;
}

// The items of one header row, under it.
QWidget *TfrmOperacaoBroker::criaItensLote(int row)
{
    // The grid row serves as an index into pedidosLote_, which holds because mostraLote adds one
    // row per order in list order; sorting the view's model would break it. A row outside the list
    // gets no detail grid.
    if (row < 0 || row >= pedidosLote_.size())
        return nullptr;
    // COD_PED ties an item to its order within the batch. Expanding an order whose COD_PED is 2
    // lists the items that also carry 2; if there are none, the grid shows its titles alone.
    const int linha = pedidosLote_[row].COD_PED;
    auto *modelo = new QStandardItemModel;
    tituloItensLote(modelo);
    for (const nfe::ItemPedidoBroker &i : itensLote_)
        if (i.COD_PED == linha)
            modelo->appendRow(linhaItem(i, true));
    auto *g = grade("wwdbgrdItensLote", modelo, nullptr);
    // The model was created without a parent; giving it to the view means it is deleted together
    // with the view.
    modelo->setParent(g);
    return g;
}

QWidget *TfrmOperacaoBroker::criaPedido()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    JvScrol = new QScrollArea(w);
    JvScrol->setObjectName(u"JvScrol"_s);
    JvScrol->setWidgetResizable(true);
    v->addWidget(JvScrol);
    return w;
}

QWidget *TfrmOperacaoBroker::criaPedidoLote()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    lblIncluindo = rotulo(u"Incluindo Pedidos de Venda em lote..."_s, w, "lblIncluindo");
    cxpgbInclusao = barra("cxpgbInclusao", w);
    mmIncluindoErro = new QPlainTextEdit(w);
    mmIncluindoErro->setObjectName(u"mmIncluindoErro"_s);
    mmIncluindoErro->setReadOnly(true);
    mmIncluindoErro->hide();
    v->addWidget(lblIncluindo);
    v->addWidget(cxpgbInclusao);
    v->addWidget(mmIncluindoErro, 1);
    return w;
}

QWidget *TfrmOperacaoBroker::criaFim()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    lblFim = rotulo(QString(), w, "lblFim");
    v->addWidget(lblFim);
    v->addWidget(rotulo(u"O que deseja fazer agora?"_s, w));
    auto *h = new QHBoxLayout;
    cxbtnVoltar = botao("cxbtnVoltar", u"Voltar ao início"_s, w);
    cxbtnEncerrar = botao("cxbtnEncerrar", u"Encerrar"_s, w);
    h->addWidget(cxbtnVoltar);
    h->addWidget(cxbtnEncerrar);
    h->addStretch();
    v->addLayout(h);
    v->addStretch();
    connect(cxbtnVoltar, &QPushButton::clicked, this, [this] { cxbtnVoltarClick(); });
    connect(cxbtnEncerrar, &QPushButton::clicked, this, [this] {
        if (EncerraOperacao())
            close();
    });
    return w;
}

void TfrmOperacaoBroker::ligaPaginas()
{
    setBackEnabled(jvwInicio, false);
    // The single-order path is the default: both batch pages stay skipped until
    // cxbtnValidarConfigClick and cxbtnValidarLoteClick open them.
    setSkipped(jvwValidacaoLote, true);
    setSkipped(jvwPedidoLote, true);
    // Coming back from validation keeps the chosen file and the state of the Next button; any
    // other entry starts with an empty choice.
    setEnterHook(jvwConfiguracao, [this](Direction d) {
        if (d != Direction::Back)
            jvwConfiguracaoEnterPage();
    });
    // The files are read while leaving with Next, so the lists and grids are filled before the
    // validation page opens. The hook returns true even when reading failed: that page then has
    // nothing to show and its VALIDAR button is disabled.
    setLeaveHook(jvwConfiguracao, [this](Direction d) {
        if (d == Direction::Next)
            jvwConfiguracaoNextButtonClick();
        return true;
    });
    // Next is locked on entry in either direction, so the order page opens only after a validation
    // made during this visit. The colour left by an earlier customer check is dropped as well.
    setEnterHook(jvwValidacao, [this](Direction) {
        pintaCliente(QString());
        setNextEnabled(jvwValidacao, false);
    });
    setLeaveHook(jvwValidacao, [this](Direction d) {
        if (d == Direction::Back)
            cxpgbValidar->setValue(0);
        return true;
    });
    setEnterHook(jvwValidacaoLote, [this](Direction) { setNextEnabled(jvwValidacaoLote, false); });
    setLeaveHook(jvwValidacaoLote, [this](Direction d) {
        if (d == Direction::Back)
            cxpgbValidarLote->setValue(0);
        return true;
    });
    // Here and on the batch page the entry work runs for Next alone, so arriving by another
    // direction does not start it again.
    setEnterHook(jvwPedido, [this](Direction d) {
        if (d == Direction::Next)
            jvwPedidoEnterPage();
    });
    setEnterHook(jvwPedidoLote, [this](Direction d) {
        if (d == Direction::Next)
            jvwPedidoLoteEnterPage();
    });
    setLeaveHook(jvwPedidoLote, [this](Direction d) {
        if (d == Direction::Back)
            cxpgbValidarLote->setValue(0);
        return true;
    });
    setEnterHook(jvwFim, [this](Direction) { jvwFimEnterPage(); });
    setLeaveHook(jvwFim, [this](Direction) {
        LiberaListaPedidos();
        return true;
    });
    // The order is the entry window's now: the page offers Next only.
    setBackEnabled(jvwPedido, false);
    setBackEnabled(jvwFim, false);
    setNextEnabled(jvwFim, false);
}

void TfrmOperacaoBroker::FormShow()
{
    const app::LookupScope scope = app::lookupScope(db_, company_, user_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    // Entry 0 is the all-branches line, which cxbtnValidarConfigClick refuses, so the first real
    // branch is preselected when there is one.
    if (cbbFilial->count() > 1)
        cbbFilial->setCurrentIndex(1);
    app::TiposMovimentoFiltro filtro;
    filtro.tipo = u"S"_s;
    filtro.ativo = u"S"_s;
    filtro.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, filtro, false, true, cbbTipo);
    // The line inserted at 0 pushes the real types to 1 and up. With no type found the count is 1
    // and index 0 is selected, which cxbtnValidarConfigClick refuses.
    cbbTipo->insertItem(0, u"000-TODOS"_s);
    cbbTipo->setCurrentIndex(cbbTipo->count() > 1 ? 1 : 0);
    setStepSubtitle(jvwInicio, app::RetornaSaudacao(usuario_, db_) +
                                   u", seja bem vindo à Operação de Broker da Tarvo!"_s);
    lblAguarde->clear();
}

// The position is worked out on each show, so it follows a resized window: at 1000 by 620 the
// label starts at x 12, y 540 and is 976 wide.
void TfrmOperacaoBroker::ExibeAguarde(bool exibe, const QString &texto)
{
    if (exibe) {
        lblAguarde->setText(texto);
        // Above the button row, across the window.
        lblAguarde->setGeometry(12, height() - 80, width() - 24, lblAguarde->sizeHint().height());
        lblAguarde->raise();
    }
    lblAguarde->setVisible(exibe);
    // Paints at once. The callers go on working in the same event, so a queued update would not
    // show until their work was over.
    repaint();
}

void TfrmOperacaoBroker::rgSelecaoClick()
{
    const bool lote = rbLote->isChecked();
    edtArquivo->setEnabled(!lote);
    sbtAbrirDialogo->setEnabled(!lote);
    sbtAbrirMult->setEnabled(lote);
    mmArq->setEnabled(lote);
}

void TfrmOperacaoBroker::jvwConfiguracaoEnterPage()
{
    edtArquivo->clear();
    // nomeArquivo_ is what CarregaXML reads and edtArquivo merely displays it, so the two are
    // cleared and set together.
    nomeArquivo_.clear();
    cxpgbConfiguracao->setValue(0);
    setNextEnabled(jvwConfiguracao, false);
}

void TfrmOperacaoBroker::sbtAbrirDialogoClick()
{
    ui::PedidoArquivo pedido;
    pedido.filtro = u"Documento XML (*.xml)"_s;
    pedido.sufixoPadrao = u"xml"_s;
    const QString escolhido = ui::EscolheArquivo(pedido);
    // A cancelled dialog keeps the file chosen before.
    if (!escolhido.isEmpty()) {
        nomeArquivo_ = escolhido;
        edtArquivo->setText(escolhido);
    }
    cxbtnValidarConfig->setFocus();
}

void TfrmOperacaoBroker::sbtAbrirMultClick()
{
    ui::PedidoArquivo pedido;
    pedido.filtro = u"Documento XML (*.xml)"_s;
    pedido.sufixoPadrao = u"xml"_s;
    for (const QString &arquivo : ui::EscolheArquivos(pedido))
        mmArq->appendPlainText(arquivo);
}

// Checks branch, movement type and file in that order and stops at the first one missing. It tests
// that a file was named and does not open it; reading happens on Next.
void TfrmOperacaoBroker::cxbtnValidarConfigClick()
{
    ExibeAguarde(true, kAguardeValidando);
    cxpgbConfiguracao->setMaximum(3);
    cxpgbConfiguracao->setValue(0);
    const auto recusa = [this](const QString &texto, QWidget *foco) {
        MensagemSistema(texto, u"I"_s);
        if (foco)
            foco->setFocus();
        cxpgbConfiguracao->setValue(0);
        ExibeAguarde(false);
    };
    // "000-TODAS" names no branch an order can belong to.
    if (cbbFilial->currentIndex() < 0 || nfe::CodigoDaEntrada(cbbFilial->currentText()) <= 0)
        return recusa(u"Necessário selecionar uma filial!"_s, cbbFilial);
    cxpgbConfiguracao->setValue(1);
    if (cbbTipo->currentIndex() <= 0)
        return recusa(u"Necessário selecionar um Tipo de Movimento!"_s, cbbTipo);
    cxpgbConfiguracao->setValue(2);
    const bool lote = rbLote->isChecked();
    if (lote && mmArq->toPlainText().trimmed().isEmpty())
        return recusa(u"Necessário selecionar um ou mais arquivo(s) XML!"_s, nullptr);
    if (!lote && nomeArquivo_.trimmed().isEmpty())
        return recusa(u"Necessário selecionar um arquivo XML!"_s, nullptr);
    cxpgbConfiguracao->setValue(3);
    // The two calls take opposite values, so exactly one validation page stays in the path: in
    // batch mode jvwValidacao is skipped and jvwValidacaoLote is open.
    setSkipped(jvwValidacao, lote);
    setSkipped(jvwValidacaoLote, !lote);
    MensagemSistema(u"Validações efetuadas com sucesso!"_s, u"I"_s);
    ExibeAguarde(false);
    setNextEnabled(jvwConfiguracao, true);
}

nfe::ContextoLeituraBroker TfrmOperacaoBroker::contextoLeitura() const
{
    nfe::ContextoLeituraBroker c;
    c.empresa = company_;
    c.filial = nfe::CodigoDaEntrada(cbbFilial->currentText());
    c.tipoMovto = nfe::CodigoDaEntrada(cbbTipo->currentText());
    c.usuario = usuario_;
    // Two clocks are used: the date comes from the database server and the time stamp agora from
    // this workstation, so they can disagree.
    c.dataServidor = db_.serverDateTime().date();
    c.agora = QDateTime::currentDateTime();
    return c;
}

void TfrmOperacaoBroker::jvwConfiguracaoNextButtonClick()
{
    if (rbLote->isChecked())
        CarregaLoteXML();
    else
        CarregaXML();
}

// A file that cannot be read leaves nothing of an earlier one to validate.
void TfrmOperacaoBroker::CarregaXML()
{
    cabecalho_ = {};
    itens_.clear();
    lblNotaOriginal->clear();
    if (!nomeArquivo_.isEmpty()) {
        try {
            const nfe::DocumentoBroker d =
                nfe::LeDocumentoBroker(db_, nomeArquivo_, contextoLeitura());
            // Reached once the reader has returned; if it throws, both members keep the blank
            // values set above.
            cabecalho_ = d.cabecalho;
            itens_ = d.itens;
            lblNotaOriginal->setText(u"Nota Fiscal original: "_s + cabecalho_.NF);
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
    mostraCabecalho();
    mostraItens();
    // A COD_EMP other than 0 marks a header that was read. A document without items can therefore
    // still be checked for its customer, while with nothing read the button is off.
    cxbtnValidar->setEnabled(!itens_.isEmpty() || cabecalho_.COD_EMP != 0);
}

void TfrmOperacaoBroker::CarregaLoteXML()
{
    pedidosLote_.clear();
    itensLote_.clear();
    try {
        // The text is split at line breaks, blank lines included. Files the reader sets aside are
        // named in a message and the remaining orders stay in the batch; an exception, in
        // contrast, leaves the whole batch empty.
        const nfe::LoteBroker lote =
            nfe::LeLoteBroker(db_, mmArq->toPlainText().split(u'\n'), contextoLeitura());
        pedidosLote_ = lote.pedidos;
        itensLote_ = lote.itens;
        if (!lote.ignorados.isEmpty())
            MensagemSistema(nfe::MensagemArquivosIgnorados(lote.ignorados), u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    mostraLote();
    cxbtnValidarLote->setEnabled(!pedidosLote_.isEmpty());
}

void TfrmOperacaoBroker::mostraCabecalho()
{
    const nfe::PedidoBroker &p = cabecalho_;
    // Tells a document whose customer is not registered, which shows 0 as the code, from no
    // document at all, which shows blank.
    const bool lido = p.COD_EMP != 0;
    edtCodCli->setText(lido ? QString::number(p.COD_CLI) : QString());
    edtFantasia->setText(p.NOME_FANTASIA);
    edtRazaoSocial->setText(p.RAZAO_SOCIAL);
    edtCNPJ->setText(p.CNPJ);
    edtEntrega->setText(p.DT_ENTREGA.toString(u"dd/MM/yyyy"_s));
    edtData->setText(p.DATA.toString(u"dd/MM/yyyy"_s));
    edtUsuarioCad->setText(p.USUARIO_CADASTRO);
    edtDtHrCad->setText(p.DATA_HORA_CADASTRO.toString(u"dd/MM/yyyy HH:mm:ss"_s));
}

void TfrmOperacaoBroker::mostraItens()
{
    modeloItens_->removeRows(0, modeloItens_->rowCount());
    for (const nfe::ItemPedidoBroker &i : itens_)
        modeloItens_->appendRow(linhaItem(i, false));
    wwdbgrdItens->resizeColumnsToContents();
}

void TfrmOperacaoBroker::mostraLote()
{
    // Open detail grids belong to rows about to be removed and hold the earlier results, so they
    // are closed first.
    expansao_->collapseAll();
    modeloPedidoLote_->removeRows(0, modeloPedidoLote_->rowCount());
    for (const nfe::PedidoBroker &p : pedidosLote_) {
        const QString &v = p.VALIDACAO;
        // Rows follow the order of pedidosLote_, as criaItensLote needs, and the 11 cells follow
        // the titles set in the constructor. The first cell is blank, under the untitled column.
        modeloPedidoLote_->appendRow(
            {celula(QString(), -1, v), celula(p.COD_CLI, -1, v), celula(p.NOME_FANTASIA, -1, v),
             celula(p.RAZAO_SOCIAL, -1, v), celula(p.CNPJ, -1, v), celula(p.VALIDACAO, -1, v),
             celula(p.DT_VECTO, -2, v), celula(p.DT_ENTREGA, -2, v), celula(p.VR_PEDIDO, 2, v),
             celula(p.NF, -1, v), celula(p.COD_PED, -1, v)});
    }
    wwdbgrdPedidoLote->resizeColumnsToContents();
}

void TfrmOperacaoBroker::pintaCliente(const QString &cor)
{
    for (QLineEdit *e : {edtCodCli, edtFantasia, edtRazaoSocial, edtCNPJ})
        e->setStyleSheet(cor.isEmpty() ? QString() : u"QLineEdit { color: %1; }"_s.arg(cor));
}

// Works on the document already in memory and looks nothing up: the customer and product codes are
// those found when the file was read. A customer or product registered since then counts only
// after the file is read again, by going back and pressing Next.
void TfrmOperacaoBroker::cxbtnValidarClick()
{
    ExibeAguarde(true, kAguardeValidando);
    cxpgbValidar->setMaximum(int(itens_.size()) + 1);
    cxpgbValidar->setValue(0);
    // Without a customer the check ends before the items, which keep the marks they had, and Back
    // stays open for another file.
    if (cabecalho_.COD_CLI == 0) {
        MensagemSistema(u"Cliente não cadastrado no sistema.\nCadastre o cliente e valide "
                        "novamente o arquivo XML!"_s,
                        u"I"_s);
        edtCodCli->setFocus();
        ExibeAguarde(false);
        pintaCliente(u"red"_s);
        setNextEnabled(jvwValidacao, false);
        setBackEnabled(jvwValidacao, true);
        return;
    }
    pintaCliente(u"green"_s);
    cxpgbValidar->setValue(1);
    bool todos = true;
    // Taken by reference because the result is written into itens_, from which mostraItens
    // rebuilds the grid. The loop goes on after a failure so that every item gets its mark.
    for (nfe::ItemPedidoBroker &i : itens_) {
        i.VALIDACAO = produtoEncontrado(i) ? u"OK"_s : kProdutoNaoCadastrado;
        todos = todos && produtoEncontrado(i);
        cxpgbValidar->setValue(cxpgbValidar->value() + 1);
    }
    mostraItens();
    ExibeAguarde(false);
    if (todos && !itens_.isEmpty()) {
        MensagemSistema(u"Validações efetuadas com sucesso!"_s, u"I"_s);
        setSkipped(jvwPedido, false);
        setSkipped(jvwPedidoLote, true);
        setNextEnabled(jvwValidacao, true);
        return;
    }
    MensagemSistema(u"Existem Produto(s) não cadastrado(s) no sistema.\nCadastre o(s) produto(s) "
                    "e valide novamente o arquivo XML!"_s,
                    u"I"_s);
    setNextEnabled(jvwValidacao, false);
    setBackEnabled(jvwValidacao, true);
}

void TfrmOperacaoBroker::cxbtnValidarLoteClick()
{
    ExibeAguarde(true, kAguardeValidando);
    cxpgbValidarLote->setMaximum(int(pedidosLote_.size() + itensLote_.size()) + 1);
    cxpgbValidarLote->setValue(0);
    // Starts false for an empty batch, so Next cannot be opened just because the loops found
    // nothing wrong.
    bool todos = !pedidosLote_.isEmpty();
    for (nfe::PedidoBroker &p : pedidosLote_) {
        // Unlike with a single order, a missing customer does not end the check: all orders and
        // items are marked in one pass, and one failure among them keeps Next locked.
        p.VALIDACAO = p.COD_CLI != 0 ? u"OK"_s : kClienteNaoCadastrado;
        todos = todos && p.COD_CLI != 0;
        cxpgbValidarLote->setValue(cxpgbValidarLote->value() + 1);
    }
    for (nfe::ItemPedidoBroker &i : itensLote_) {
        i.VALIDACAO = produtoEncontrado(i) ? u"OK"_s : kProdutoNaoCadastrado;
        todos = todos && produtoEncontrado(i);
        cxpgbValidarLote->setValue(cxpgbValidarLote->value() + 1);
    }
    mostraLote();
    ExibeAguarde(false);
    if (todos) {
        MensagemSistema(u"Validações efetuadas com sucesso!"_s, u"I"_s);
        setSkipped(jvwPedido, true);
        setSkipped(jvwPedidoLote, false);
        setNextEnabled(jvwValidacaoLote, true);
        return;
    }
    MensagemSistema(u"Existem Cliente(s) e/ou Produto(s) não cadastrado(s) no sistema.\nRealize "
                    "o(s) cadastro(s) e valide novamente o arquivo XML!"_s,
                    u"I"_s);
    setNextEnabled(jvwValidacaoLote, false);
    setBackEnabled(jvwValidacaoLote, true);
}

void TfrmOperacaoBroker::jvwFimEnterPage()
{
    lblFim->setText(usuario_ + u", obrigado por utilizar a Consultoria Broker - Tarvo!"_s);
    // The data is dropped on arrival, so another round from the first page starts with empty lists
    // and grids.
    LimpaDados();
}

void TfrmOperacaoBroker::LimpaDados()
{
    cabecalho_ = {};
    itens_.clear();
    pedidosLote_.clear();
    itensLote_.clear();
    mostraItens();
    mostraLote();
}

void TfrmOperacaoBroker::cxbtnVoltarClick()
{
    LiberaListaPedidos();
    goTo(jvwInicio, false);
}

bool TfrmOperacaoBroker::EncerraOperacao()
{
    // True means the window may close. No question is asked on the last page, nor once closeEvent
    // has set fechando_, so a close in progress is not put to the user again.
    if (fechando_ || currentId() == jvwFim)
        return true;
    return ConfirmacaoSistema(usuario_ + u", deseja encerrar a Operação Broker?"_s, u"N"_s);
}

void TfrmOperacaoBroker::closeEvent(QCloseEvent *event)
{
    // Set before the base class handles the event: should that handling consult onCancel,
    // EncerraOperacao answers true instead of opening a question.
    fechando_ = true;
    LiberaListaPedidos();
    ui::Wizard::closeEvent(event);
}

void TfrmOperacaoBroker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        TfrmTemplateAjuda::ShowHelp(this);
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

// Creation can be refused: a missing right is shown as a message and gives nullptr, so callers
// must test the result. Exceptions that are not an Error pass through to the caller. The window
// has no parent and frees itself on close.
TfrmOperacaoBroker *TfrmOperacaoBroker::Cria(db::Database &db, int company, int user)
{
    // The menu hides a routine the user lacks; opening it by its class name checks again.
    try {
        app::exigeDireito(db, company, user, u"Vendas"_s, nfe::kMenuOperacaoBroker,
                          nfe::kItemOperacaoBroker, app::Direito::Incluir);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return nullptr;
    }
    return new TfrmOperacaoBroker(db, company, user);
}

void registerOperacaoBrokerWindow()
{
    // The lambda reads the connection, company and user when the window is opened, not when the
    // class is registered, so registration can run before those values are settled.
    registerFormClass(u"TfrmOperacaoBroker"_s,
                      ui::fabricaInstanciaUnica(u"TfrmOperacaoBroker"_s, []() -> QWidget * {
                          db::TRyApplicationContextUserData u;
                          db::TRyApplicationContext::GetUserData(u);
                          return TfrmOperacaoBroker::Cria(
                              db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                              u.userCode);
                      }));
}

} // namespace tarvo::invoicing
