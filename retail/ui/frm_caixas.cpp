/*
 * Builds and runs the window that lists, creates, edits and deletes point-of-sale registers.
 * Tables at the top describe the grid columns and detail fields; the detail page is built, loaded
 * and read back by walking the field table, with the widgets kept in maps keyed by column name. A
 * search fills lista_ and the grid in the same row order, opening a register copies its stored
 * values into the widgets, and saving gathers them into a CaixaEdicao for SalvaCaixa. codigo_ (0
 * for a new register) and emEdicao_ steer nearly every step, so codigo_ must be set before
 * editando and before the fields are filled.
 */
#include "retail/ui/frm_caixas.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "retail/caixas.h"
#include "retail/varejo_menu.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_con_cliente.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Pairs the key under which Pesquisa reads a value from the search result with the caption in the
// grid header. An entry's position in the array is its column number in the grid.
struct ColunaGrade {
    const char *coluna;
    const char *titulo;
};

// The rights of the register window by the menu it was opened from.
ui::ChaveMenu direitosDoMenu(const QString &sistema)
{
    // Just the system name of the calling menu is compared. Whatever else the caller's key holds
    // is dropped, and any system other than SistemaVarejo() gets the Vendas menu row.
    if (sistema == SistemaVarejo())
        return {SistemaVarejo(), 1, 1};
    return {u"Vendas"_s, 1, 3};
}

// The header captions, the column count and the cell filling all come from this array, so a column
// is added or moved here alone. The key has to be one the PesquisaCaixas result carries.
const ColunaGrade colunasGrade[] = {
    {"COD_CAIXA", "Código"},
    {"DESCRICAO", "Descrição"},
    {"EMISSAO", "Emissão"},
    {"MODELO", "Modelo"},
    {"NR_SERIE_EQP", "Número de Série"},
    {"VERSAO_PDV", "Versão Zorbel"},
    {"ATIVO", "Ativo"},
    {"PATH_CAIXA", "Path do Caixa"},
    {"NOME_ARQ_PRODUTOS", "Arquivo de Produtos"},
    {"TIPO_MOVTO", "Tipo Movto"},
    {"EDITA_QTD", "Edita Qtd. Pesáveis"},
    {"COD_DIV", "Filial"},
    {"CFOP", "CFOP"},
    {"COD_LSTPRC", "Lista de Preço Padrão"},
    {"LISTA_PRECO_PED_VINC", "Lista de Preço Vinc. Pedidos"},
    {"HAB_DESC_LISTA_POR_ITEM", "Desconto por Item da Lista"},
    {"HAB_SAT", "SAT"},
    {"SAT_AMBIENTE_OPERACAO", "SAT Ambiente"},
    {"SAT_VERSAO", "SAT Versão"},
    {"SAT_MODELO", "SAT Modelo"},
    {"SAT_UTF8", "SAT UTF8"},
    {"SAT_FORMATA_XML", "SAT Formatar XML"},
    {"SAT_SALVA_CFES", "SAT Salvar CFes"},
    {"SAT_PAG_COD", "SAT Pág Código"},
};

// Consulta: a choice among the rows of a lookup (branches, CFOPs, movement types, price lists),
// read afresh whenever a register is opened.
enum class Tipo { Texto, Inteiro, Marca, Escolha, EscolhaInteira, Leitura, Consulta, ConsultaInteira };

// One field of the detail: its column, caption, page, kind, the choices ("value=caption|…")
// and the value a new register starts with.
struct Campo {
    // Also the key of the widget maps campos, escolhas and marcas, and part of the widget's object
    // name. Renaming a column here means renaming it in the direct lookups by column further down.
    const char *coluna;
    const char *rotulo;
    // Must match an entry of paginasDetalhe exactly. A field with an unknown page would never get
    // a widget, and the later lookup by column would return a null pointer.
    const char *pagina;
    // Decides the widget, how a stored value is shown in mostraCampos and the type camposDigitados
    // hands to the save. A new kind therefore needs a branch in each of those places.
    Tipo tipo;
    // Null for kinds without fixed choices; lookups get their items later, in leConsultas. An
    // entry of just "=" gives a blank item whose stored value is empty.
    const char *opcoes;
    // Used only when codigo_ is 0. Null leaves a text blank, a flag unchecked and a combo on its
    // first item; flags take "S" or "N".
    const char *padrao;
};

// The coding is inverted: 0 means yes and 1 means no. HAB_TEF with default "1" therefore starts
// switched off, while HAB_PAR_TEF with default "0" starts switched on.
const char *const kSimNao = "0=Sim|1=Não";
const char *const kCompletaAbreviada = "0=Completa|1=Abreviada";

// The order here is the order on the page: captioned fields fill the two-column grid and flags go
// beneath it. Fields with a null default that still start with a value get it elsewhere, as
// COPIA_PEDIDO_PDV_FISCAL does in mostraCampos.
const Campo camposCaixa[] = {
    {"DESCRICAO", "Descrição", "Geral", Tipo::Texto, nullptr, nullptr},
    {"COD_DIV", "Filial", "Geral", Tipo::ConsultaInteira, nullptr, nullptr},
    {"CLI_PDR", "Cliente Padrão", "Geral", Tipo::Inteiro, nullptr, nullptr},
    {"CFOP", "CFOP", "Geral", Tipo::Consulta, nullptr, "5102"},
    {"TIPO_MOVTO", "Tipo de Movimento", "Geral", Tipo::ConsultaInteira, nullptr, nullptr},
    {"MODELO", "Modelo", "Geral", Tipo::Texto, nullptr, nullptr},
    {"TIPO_EMISSAO", "Emissão", "Geral", Tipo::EscolhaInteira, "0=ECF|1=SAT|2=NFC-e", "0"},
    {"TIPO_LAYOUT", "Layout", "Geral", Tipo::Escolha, "U=Tarvo|C=Criare|A=Avance", "U"},
    {"VERSAO_LAYOUT", "Versão Layout", "Geral", Tipo::Texto, nullptr, nullptr},
    {"VERSAO_PDV", "Versão Zorbel", "Geral", Tipo::Leitura, nullptr, nullptr},
    {"MODIMPECF", "Modelo de Impressão", "Geral", Tipo::Escolha,
     "0=0-Não Informado|1=1-Bematech|2=2-Daruma, SAT|3=3-Genérico Somente Fiscal|4=4-NFC-e",
     "0"},
    {"FORMA_DE_CALCULO", "Forma de Cálculo", "Geral", Tipo::EscolhaInteira,
     "0=Arredondar (ABNT)|1=Arredondar|2=Truncar", "2"},
    {"PATH_CAIXA", "Path do Caixa", "Geral", Tipo::Texto, nullptr, nullptr},
    {"NOME_ARQ_PRODUTOS", "Arquivo de Produtos", "Geral", Tipo::Texto, nullptr, "PRODUTOS.TXT"},
    {"COD_CAIXA_INTEGRACAO", "Código do Caixa - Integração", "Geral", Tipo::Texto, nullptr,
     nullptr},
    {"ENVIA_PROD_CFOP_UF", "Envia somente produtos vinculados a este CFOP + UF da filial",
     "Geral", Tipo::Marca, nullptr, "N"},
    {"EDITA_QTD", "Edita quantidade de venda em produtos pesáveis ", "Geral", Tipo::Marca,
     nullptr, "N"},
    {"ATIVO", "Ativo", "Geral", Tipo::Marca, nullptr, "S"},
    {"NR_SERIE_EQP", "Número de Série", "ECF", Tipo::Texto, nullptr, nullptr},
    {"SAT_AMBIENTE_OPERACAO", "Ambiente de Operação", "SAT", Tipo::Escolha,
     "=|0=Produção|1=Homologação", nullptr},
    {"SAT_VERSAO", "Versão", "SAT", Tipo::Texto, nullptr, nullptr},
    {"SAT_MODELO", "Modelo", "SAT", Tipo::Escolha,
     "=|0=satNenhum|1=satDinamico_cdecl|2=satDinamico_stdcall", "2"},
    {"SAT_PAG_COD", "Pág Código", "SAT", Tipo::Inteiro, nullptr, "0"},
    {"SAT_UTF8", "UTF8", "SAT", Tipo::Marca, nullptr, "N"},
    {"SAT_FORMATA_XML", "Formatar XML", "SAT", Tipo::Marca, nullptr, "S"},
    {"SAT_SALVA_CFES", "Salvar CFes", "SAT", Tipo::Marca, nullptr, "S"},
    {"NFCE_TIPO_AMBIENTE", "Ambiente", "NFC-e", Tipo::Escolha, "1=Produção|2=Homologação", "2"},
    {"NFCE_VERSAO_LAYOUT_XML", "Versão Layout XML", "NFC-e", Tipo::Texto, nullptr, "4.00"},
    {"NFCE_PATHXML_NFCE", "Diretório XML NFCe", "NFC-e", Tipo::Texto, nullptr, nullptr},
    {"NFCE_PATHXML_AUTORIZADAS", "Diretório XML NFCe Autorizadas", "NFC-e", Tipo::Texto, nullptr,
     nullptr},
    {"NFCE_PATHXML_CANCELADAS", "Diretório XML NFCe Canceladas", "NFC-e", Tipo::Texto, nullptr,
     nullptr},
    {"NFCE_PATHXML_INUTILIZADAS", "Diretório XML NFCe Inutilizadas", "NFC-e", Tipo::Texto,
     nullptr, nullptr},
    {"NFCE_PATHXML_STATUS_SERVICO", "Diretório XML Status Serviço", "NFC-e", Tipo::Texto, nullptr,
     nullptr},
    {"COD_LSTPRC", "Lista de Preço Padrão", "Comercial", Tipo::Consulta, nullptr, nullptr},
    {"LISTA_PRECO_PED_VINC", "Lista de Preço para vinculação de pedidos", "Comercial",
     Tipo::Consulta, nullptr, nullptr},
    {"TEXTO_KIT_CABECALHO", "Texto Kit - Cabeçalho", "Comercial", Tipo::Texto, nullptr, nullptr},
    {"TEXTO_KIT_RODAPE", "Texto Kit - Rodapé", "Comercial", Tipo::Texto, nullptr, nullptr},
    {"PROD_LST_PRC", "Envia apenas produtos vinculados à lista de preço padrão", "Comercial",
     Tipo::Marca, nullptr, "N"},
    {"HAB_DESC_LISTA_POR_ITEM", "Envia desconto por item da lista de preço", "Comercial",
     Tipo::Marca, nullptr, "N"},
    {"INTEGRA_PROM_QTD", "Envia promoção por critério de quantidade", "Comercial", Tipo::Marca,
     nullptr, "N"},
    {"INFORMA_VENDEDOR", "Informa vendedor na venda", "Comercial", Tipo::Marca, nullptr, "N"},
    {"ENVIA_VENDEDOR_VINC_LST_PRC", "Envia somente vendedores vinculados à lista de preço padrão",
     "Comercial", Tipo::Marca, nullptr, "N"},
    {"CAD_USUARIOS_ERP", "Utiliza o cadastro de usuários da retaguarda", "Comercial",
     Tipo::Marca, nullptr, "N"},
    {"COPIA_PEDIDO_PDV_FISCAL",
     "Na vinculação de pedidos, utiliza integração de produtos no modelo diferenciado",
     "Comercial", Tipo::Marca, nullptr, nullptr},
    {"HAB_TEF", "Habilita T.E.F", "TEF", Tipo::EscolhaInteira, kSimNao, "1"},
    {"HAB_VLRTOTAL_TEF", "Valor total por padrão", "TEF", Tipo::EscolhaInteira, kSimNao, "0"},
    {"HAB_MULT_CAR_TEF", "Habilita múltiplos cartões", "TEF", Tipo::EscolhaInteira, kSimNao,
     "0"},
    {"HAB_PAR_TEF", "Habilita parcelamento", "TEF", Tipo::EscolhaInteira, kSimNao, "0"},
    {"TIPO_PARCELAMENTO_TEF", "Parcelamento", "TEF", Tipo::EscolhaInteira,
     "0=Estabelecimento|1=Emissor", "0"},
    {"PATH_DIRETORIO_PAYGO", "Diretório Pay&Go", "TEF", Tipo::Texto, nullptr, nullptr},
    {"PATH_FOTO_OPERADOR", "Foto do operador (até 90 x 90)", "Personalização", Tipo::Texto,
     nullptr, nullptr},
    {"TEXTO_FOTO_OPERADOR", "Texto sobre o colaborador (Nome e cargo)", "Personalização",
     Tipo::Texto, nullptr, nullptr},
    {"PATH_IMG_PROM_01", "Imagem promocional 1 (até 750 x 340)", "Personalização", Tipo::Texto,
     nullptr, nullptr},
    {"PATH_IMG_PROM_02", "Imagem promocional 2 (até 750 x 340)", "Personalização", Tipo::Texto,
     nullptr, nullptr},
    {"PATH_IMG_PROM_03", "Imagem promocional 3 (até 750 x 340)", "Personalização", Tipo::Texto,
     nullptr, nullptr},
    {"PATH_IMG_CAIXA_LIVRE", "Imagem caixa livre (até 290 x 500)", "Personalização",
     Tipo::Texto, nullptr, nullptr},
    {"TIPO_ABERTURA_CUPOM", "Abertura do cupom", "Operação", Tipo::EscolhaInteira,
     "0=Botão \"Nova Venda\"|1=Leitura do Código de Barras do produto", "0"},
    {"TIPO_PESQ_CLI_CONVENIO", "Pesquisa de cliente", "Operação", Tipo::EscolhaInteira,
     "0=Nome Fantasia|1=CPF/CNPJ|2=Código", "0"},
    {"DESC_PROD_TELA", "Descrição do produto na tela", "Operação", Tipo::EscolhaInteira,
     kCompletaAbreviada, "0"},
    {"DESC_PROD_CUPOM", "Descrição do produto no cupom", "Operação", Tipo::EscolhaInteira,
     kCompletaAbreviada, "0"},
    {"FORMA_BUSCA_PED_RETAGUARDA", "Forma de busca dos pedidos da retaguarda", "Operação",
     Tipo::Escolha, "S=Simplificada|C=Completa", "S"},
    {"BLOQ_VENDA_OPER_INT_VAZIO",
     "Bloqueia venda se código do operador de integração relacionado ao usuário não estiver "
     "preenchido",
     "Operação", Tipo::Marca, nullptr, "N"},
    {"PED_RETAGUARDA_MULTI_FILIAL", "Trava filial na busca do pedido ERP", "Operação",
     Tipo::Marca, nullptr, "N"},
    {"PED_RETAGUARDA_MULTI_ESTOQUE", "Multi estoque filial (fisico e fiscal)", "Operação",
     Tipo::Marca, nullptr, "N"},
    {"TIPO_RATEIO_DESC_KIT", "Rateio do desconto do kit", "Descontos", Tipo::EscolhaInteira,
     "0=0 - Todos os itens do cupom|1=1 - Todos os itens do kit|2=2 - Somente nos itens "
     "bonificados",
     "0"},
    {"RATEIA_DESC_UNIT", "Rateia desconto unitário entre todos os itens do cupom ", "Descontos",
     Tipo::Marca, nullptr, "S"},
    {"RATEIA_DESC_PROMO_CRIT_QTD",
     "Rateia desconto da promoção critério quantidade entre todos os itens do cupom ",
     "Descontos", Tipo::Marca, nullptr, "S"},
    {"RATEIA_DESC_CONVENIO", "Rateia desconto de item (convênio) entre todos os itens do cupom",
     "Descontos", Tipo::Marca, nullptr, "S"},
};

// The order of the tabs. The names are compared as text when fields are assigned to pages, when
// tabs are shown or hidden and when a refused save looks for its page, so a renamed page must
// change in all those places. "Segurança" has no entries in camposCaixa; montaSeguranca fills it.
const char *const paginasDetalhe[] = {"Geral",          "ECF",       "SAT",      "NFC-e",
                                      "Comercial",      "TEF",       "Personalização",
                                      "Segurança",      "Operação",  "Descontos"};

// Runs parallel to senhasCaixa: caption i labels the password column at index i. Reordering one
// list without the other would put a password under the wrong caption.
const char *const rotulosSenhas[8] = {
    "Senha acesso a transação administrativa", "Senha cancelamento de pagamento TEF",
    "Cancelamento de Item",                    "Cancelamento de Cupom",
    "Desbloqueio de item não cadastrado",      "Impressão manual da Redução Z - ECF",
    "Alteração manual do fundo de caixa",      "Desconto Incondicional"};

// Combo items: the stored value as item data.
void preenche(QComboBox *combo, const char *opcoes)
{
    // Splits at the first "=" only, so a caption may hold further ones. "0=ECF|1=SAT" gives the
    // captions ECF and SAT with the data "0" and "1". The data stay strings even for integer
    // columns, because the selection is found by comparing text.
    for (const QString &opcao : QString::fromUtf8(opcoes).split(u'|'))
        combo->addItem(opcao.section(u'=', 1), opcao.section(u'=', 0, 0));
}

void escolhe(QComboBox *combo, const QVariant &valor)
{
    // Null is looked up as an empty string and padding is trimmed before the comparison. A value
    // with no matching item falls back to the first item: a null TIPO_EMISSAO shows as ECF, while
    // a null SAT_MODELO finds its blank entry.
    const int i = combo->findData(valor.isNull() ? QString() : valor.toString().trimmed());
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

// A lookup's stored value: one the lookup no longer lists is kept as an item of its own, so a
// save never loses it.
void escolheNaConsulta(QComboBox *combo, const QVariant &valor)
{
    const QString v = valor.isNull() ? QString() : valor.toString().trimmed();
    int i = combo->findData(v);
    // "0" counts as no choice, because a blank integer lookup is saved as 0. Without this test a
    // register saved without a branch would reopen with an extra item "0". An unlisted "5102" is
    // appended and selected, with the code as its caption.
    if (i < 0 && !v.isEmpty() && v != u"0"_s) {
        combo->addItem(v, v);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

// Refills a lookup: an empty first item, then each row's code (data) and caption.
void preencheConsulta(QComboBox *combo, QSqlQuery &&q)
{
    // Clearing also drops items that escolheNaConsulta added for an earlier register, so a
    // leftover code is not offered to the next one. The query must return the code first and the
    // caption second.
    combo->clear();
    combo->addItem(QString(), QString());
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
}

// Shown in a password field whose value is already stored. The stored text itself is not put in
// the field, and actSalvarExecute passes on only the passwords that were typed.
const QString placeholderSenha = u"(cadastrada: em branco mantém)"_s;

// Puts `w` beside the field, in the field's cell of its page's grid.
void aoLado(QLineEdit *edit, QWidget *w)
{
    // Relies on montaPagina adding the field grid as the first item of the page layout. Putting
    // anything ahead of it would make this cast yield null.
    auto *grade = qobject_cast<QGridLayout *>(edit->parentWidget()->layout()->itemAt(0)->layout());
    const int i = grade->indexOf(edit);
    int linha = 0, coluna = 0, l = 0, c = 0;
    // The cell has to be read before the edit is taken out, since removal loses its position. Call
    // this once per field: afterwards the edit sits in the inner row and the grid no longer finds
    // it, so both widgets must be passed together.
    grade->getItemPosition(i, &linha, &coluna, &l, &c);
    grade->removeWidget(edit);
    auto *caixa = new QHBoxLayout;
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(edit, 1);
    caixa->addWidget(w);
    grade->addLayout(caixa, linha, coluna);
}

QString escolheComTfrmDir(QWidget *parent)
{
    // TfrmDir hands its result back through the shared DiretorioSelecionado(), so the earlier
    // value is kept and put back afterwards. Other users of that value then see no change from a
    // choice made here. An empty result tells the caller that the selection did not change.
    const QString antes = DiretorioSelecionado();
    TfrmDir dir(parent);
    dir.setWindowTitle(u":: Diretório ::"_s);
    dir.exec();
    const QString escolhido = DiretorioSelecionado();
    DiretorioSelecionado() = antes;
    return escolhido == antes ? QString() : escolhido;
}

QString escolheImagemComDialogo(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, u"Imagem"_s, QString(),
                                        u"Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"_s);
}

// Columns that get a "..." folder button. Each must be a text field of camposCaixa, because
// montaEscolhas looks up its edit and places the button beside it.
const char *const pastasComEscolha[] = {"PATH_DIRETORIO_PAYGO",     "NFCE_PATHXML_NFCE",
                                        "NFCE_PATHXML_AUTORIZADAS", "NFCE_PATHXML_CANCELADAS",
                                        "NFCE_PATHXML_INUTILIZADAS", "NFCE_PATHXML_STATUS_SERVICO"};
// Columns that get an "Upload" button opening the image chooser. The button writes the chosen path
// into the field; no file is copied here.
const char *const imagensComEscolha[] = {"PATH_FOTO_OPERADOR", "PATH_IMG_PROM_01",
                                         "PATH_IMG_PROM_02", "PATH_IMG_PROM_03",
                                         "PATH_IMG_CAIXA_LIVRE"};

} // namespace

// Returns a reference to one function shared by all windows of this class, so assigning to it
// replaces the folder dialog for every later click. An empty string from the replacement means
// nothing was chosen.
std::function<QString(QWidget *)> &Tfrm_Caixas::escolhePasta()
{
    static std::function<QString(QWidget *)> escolhe = escolheComTfrmDir;
    return escolhe;
}

// The customer search as a replaceable function. It returns the chosen customer's code; the
// button's handler treats 0 as no choice and leaves the field alone.
std::function<int(QWidget *)> &Tfrm_Caixas::consultaCliente()
{
    static std::function<int(QWidget *)> consulta = [](QWidget *parent) {
        sales::TF_conCliente janela(db::TRyApplicationContext::ADOConnection(), parent);
        janela.exec();
        return janela.CodCli();
    };
    return consulta;
}

// The picture chooser as a replaceable function, called each time an "Upload" button is pressed.
// An exception it throws becomes a message about the picture, whereas one from escolhePasta is
// passed on.
std::function<QString(QWidget *)> &Tfrm_Caixas::escolheImagem()
{
    static std::function<QString(QWidget *)> escolhe = escolheImagemComDialogo;
    return escolhe;
}

namespace {

} // namespace

Tfrm_Caixas::Tfrm_Caixas(QWidget *parent)
    : Tfrm_Caixas(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

// Without a sales module from the caller the window creates and owns one; a module passed in stays
// the caller's and must outlive the window. venda_ reads proprio_ in the initialiser list, so the
// class has to declare proprio_ first.
Tfrm_Caixas::Tfrm_Caixas(db::Database &db, sales::Tdm_venda *venda, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db),
      proprio_(venda ? nullptr : std::make_unique<sales::Tdm_venda>(db)),
      venda_(venda ? venda : proprio_.get()), direitos_(direitosDoMenu(QString()))
{
    setObjectName(u"frm_Caixas"_s);
    setWindowTitle(Caption());
    const QList<QAction *> acoes{actNovo, actAlterar, actSalvar, actCancelar, actExcluir};
    tlbButton->insertActions(actAjuda, acoes);
    connect(actNovo, &QAction::triggered, this, [this] { ui::guarded([this] { actNovoExecute(); }); });
    connect(actAlterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    connect(actExcluir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExcluirExecute(); }); });

    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *detalhe = new QWidget(pgcPrincipal);
    // Both pages must be built and added as tabs before editando runs, because that call reaches
    // tab 1 by index and uses the emission and layout combos. Pesquisa comes last since it writes
    // into the finished grid.
    montaLista(lista);
    montaDetalhe(detalhe);
    pgcPrincipal->addTab(lista, u"Lista"_s);
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);
    layout->addWidget(pgcPrincipal);
    editando(false);
    // The price rules ask whether this window is open.
    venda_->CaixasAbertoListas = [] { return true; };
    Pesquisa();
}

Tfrm_Caixas::~Tfrm_Caixas()
{
    // A module passed in by the caller lives on after the window, and would otherwise keep
    // answering that the window is open. The owned module still exists here, as members are
    // destroyed after this body.
    venda_->CaixasAbertoListas = nullptr;
}

// Takes effect on the actions only if it comes before the window is first shown, because showEvent
// reads direitos_ a single time.
void Tfrm_Caixas::defineChaveMenu(const ui::ChaveMenu &chave)
{
    direitos_ = direitosDoMenu(chave.sistema);
}

void Tfrm_Caixas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // The rights wait for the first show because the menu key arrives after construction. Later
    // shows, such as restoring a minimised window, skip the work.
    if (direitosAplicados_)
        return;
    direitosAplicados_ = true;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, db::currentCompany(),
                                    direitos_.sistema, direitos_.menu, direitos_.item, actNovo,
                                    actAlterar, actExcluir);
}

QString Tfrm_Caixas::Caption()
{
    return u":: Caixas ::"_s;
}

void Tfrm_Caixas::montaLista(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    cbCampo = new QComboBox(pagina);
    cbCampo->setObjectName(u"cbCampo"_s);
    cbCampo->addItems({u"Descrição"_s, u"Código"_s});
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    chkSemelhanca->setChecked(true);
    chkTodos = new QCheckBox(u"Todos os registros"_s, pagina);
    chkTodos->setObjectName(u"chkTodos"_s);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pagina);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    edtPesquisa->installEventFilter(this);
    // "Código" takes digits only
    connect(cbCampo, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The pattern also accepts an empty text, so the edit can be cleared. Text typed under the
        // other criterion is dropped right after, since a description would not fit a digits-only
        // field.
        edtPesquisa->setValidator(i == 1 ? new QRegularExpressionValidator(
                                               QRegularExpression(u"\\d*"_s), edtPesquisa)
                                         : nullptr);
        edtPesquisa->clear();
    });
    linha->addWidget(cbCampo);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(chkSemelhanca);
    linha->addWidget(chkTodos);
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);
    grdCaixas = new QTableWidget(0, int(std::size(colunasGrade)), pagina);
    grdCaixas->setObjectName(u"grdCaixas"_s);
    QStringList titulos;
    for (const ColunaGrade &c : colunasGrade)
        titulos << QString::fromUtf8(c.titulo);
    grdCaixas->setHorizontalHeaderLabels(titulos);
    grdCaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCaixas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCaixas->horizontalHeader()->setStretchLastSection(true);
    connect(grdCaixas, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    layout->addWidget(grdCaixas, 1);
    // The template's grid export, as a button menu under the list.
    auto *exportacao = new QMenu(pagina);
    // The position in this list is the number given to ExportaGrade, whose own table must keep the
    // same order.
    const char *const formas[] = {"Microsoft Excel", "HTML (Internet)", "Arquivo Texto Colunado",
                                  "Arquivo Texto CSV"};
    for (int i = 0; i < 4; ++i)
        connect(exportacao->addAction(QString::fromUtf8(formas[i])), &QAction::triggered, this,
                [this, i] { ui::guarded([this, i] { ExportaGrade(i); }); });
    btnExportar = new QPushButton(u"Exportar"_s, pagina);
    btnExportar->setObjectName(u"btnExportar"_s);
    btnExportar->setMenu(exportacao);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnExportar);
    layout->addLayout(rodape);
}

// Each key released in the search edit searches again while it holds text; Enter, the page
// and arrow keys move to the list instead.
bool Tfrm_Caixas::eventFilter(QObject *watched, QEvent *event)
{
    // The filter acts on the release, when the edit already holds the new text. The event is not
    // consumed: it goes on to the base class afterwards. Deleting the last character starts no
    // search, so the previous result stays in the grid.
    if (watched == edtPesquisa && event->type() == QEvent::KeyRelease) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        static const int navegacao[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down,
                                        Qt::Key_Left, Qt::Key_Right};
        if (std::find(std::begin(navegacao), std::end(navegacao), tecla) != std::end(navegacao)) {
            if (grdCaixas->rowCount() > 0)
                grdCaixas->setFocus();
        } else if (!edtPesquisa->text().isEmpty()) {
            ui::guarded([this] { Pesquisa(); });
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void Tfrm_Caixas::ExportaGrade(int tipo)
{
    // Nothing is exported while a register is being edited. The output goes to a fixed file name
    // under homePath, one per format, and is then opened.
    if (emEdicao_)
        return;
    const struct {
        ui::GridExportType tipo;
        const char16_t *arquivo;
        char16_t separador;
    } formas[] = {{ui::GridExportType::Sylk, u"exportgrid.slk", u'\t'},
                  {ui::GridExportType::Html, u"exportgrid.html", u'\t'},
                  {ui::GridExportType::Text, u"export.txt", u'\t'},
                  {ui::GridExportType::Text, u"export.csv", u','}};
    // A number outside the table is brought to the nearest end, so 7 exports as CSV and -1 as
    // SYLK. CSV uses the same text exporter as the plain text file, with a comma in place of the
    // tab.
    const auto &f = formas[std::clamp(tipo, 0, 3)];
    const QString caminho = homePath(QString::fromUtf16(f.arquivo));
    ui::exportGrid(*grdCaixas, f.tipo, caminho, f.separador);
    ui::openExportedFile(caminho);
}

void Tfrm_Caixas::montaDetalhe(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    edtCodigo = new QLineEdit(pagina);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    edtCodigo->setMaximumWidth(100);
    linha->addWidget(new QLabel(u"Código"_s, pagina));
    linha->addWidget(edtCodigo);
    linha->addStretch(1);
    layout->addLayout(linha);
    pgcDetalhe = new QTabWidget(pagina);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    layout->addWidget(pgcDetalhe, 1);
    // The pages fill the widget maps, so they must exist before the lookups below. montaAjudas
    // comes last because it moves edits that montaPagina has already placed.
    for (const char *nome : paginasDetalhe)
        montaPagina(QString::fromUtf8(nome));
    cbEmissao = escolhas.value(u"TIPO_EMISSAO"_s);
    cbLayout = escolhas.value(u"TIPO_LAYOUT"_s);
    cbModImpEcf = escolhas.value(u"MODIMPECF"_s);
    chkAtivo = marcas.value(u"ATIVO"_s);
    chkEditaQtd = marcas.value(u"EDITA_QTD"_s);
    // Tipo::Leitura gets the same line edit as a text field, so read-only has to be set by hand.
    // camposDigitados leaves that kind out of the save.
    campos.value(u"VERSAO_PDV"_s)->setReadOnly(true);
    // Loading a register changes these combos and flags too and fires the same signals. The test
    // on emEdicao_ keeps a load from running the rules that overwrite stored values; only changes
    // made during an edition get through.
    const auto depende = [this] {
        if (emEdicao_)
            aplicaDependencias();
    };
    connect(cbEmissao, &QComboBox::currentIndexChanged, this, depende);
    connect(cbLayout, &QComboBox::currentIndexChanged, this, depende);
    connect(marcas.value(u"INFORMA_VENDEDOR"_s), &QCheckBox::toggled, this, depende);
    montaAjudas();
}

// The default customer's name beside its code, and the help buttons of the Avance layout
// version and of the kit texts.
void Tfrm_Caixas::montaAjudas()
{
    QLineEdit *cliente = campos.value(u"CLI_PDR"_s);
    lblCliente = new QLabel(cliente->parentWidget());
    lblCliente->setObjectName(u"lblCliente"_s);
    lblCliente->setMinimumWidth(160);
    btnPesquisaCliente = new QPushButton(u"Pesquisar"_s, cliente->parentWidget());
    btnPesquisaCliente->setObjectName(u"btnPesquisaCliente"_s);
    // aoLado puts a single widget beside the field, so the button and the name label are first
    // joined in a container of their own.
    auto *ao = new QWidget(cliente->parentWidget());
    auto *linhaCliente = new QHBoxLayout(ao);
    linhaCliente->setContentsMargins(0, 0, 0, 0);
    linhaCliente->addWidget(btnPesquisaCliente);
    linhaCliente->addWidget(lblCliente, 1);
    aoLado(cliente, ao);
    connect(cliente, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { saiCliente(); }); });
    connect(btnPesquisaCliente, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!emEdicao_)
                return;
            // The code is written with setText, which does not emit editingFinished, so saiCliente
            // is called by hand to fetch the name.
            const int codigo = consultaCliente()(this);
            if (codigo == 0)
                return;
            campos.value(u"CLI_PDR"_s)->setText(QString::number(codigo));
            saiCliente();
        });
    });
    // Creates a "?" button beside the named field that shows the text in a message. The text is
    // captured by value because the button is clicked long after this method has returned.
    const auto ajuda = [&](const char *coluna, const char *nome, const QString &texto) {
        QLineEdit *edit = campos.value(QString::fromLatin1(coluna));
        auto *botao = new QPushButton(u"?"_s, edit->parentWidget());
        botao->setObjectName(QString::fromLatin1(nome));
        botao->setMaximumWidth(28);
        connect(botao, &QPushButton::clicked, this, [texto] { MensagemSistema(texto, u"I"_s); });
        aoLado(edit, botao);
        return botao;
    };
    btnAjudaVersaoLayout = ajuda("VERSAO_LAYOUT", "btnAjudaVersaoLayout",
                                 u"Informar a versão do layout de integração Avance.\r"
                                 "Exemplo: \"1.7\" ou \"2.2\""_s);
    const auto textoKit = [](const char *onde) {
        return u"Insira um texto para ser impresso no %1 do cupom que será impresso ao final da "
               "venda com os produtos bonificados.\r\rPara que o valor total de descontos "
               "(produtos bonificados) seja impresso no cupom, informe a literal #VALOR no "
               "texto.\rExemplo:\rTexto configurado: \"Parabéns! Você acabou de economizar "
               "R$#VALOR na compra dos produtos promocionais!\"\rTexto impresso: \"Parabéns! "
               "Você acabou de economizar R$10,00 na compra dos produtos promocionais!\""_s
            .arg(QString::fromUtf8(onde));
    };
    btnAjudaKitCabecalho =
        ajuda("TEXTO_KIT_CABECALHO", "btnAjudaKitCabecalho", textoKit("CABEÇALHO"));
    btnAjudaKitRodape = ajuda("TEXTO_KIT_RODAPE", "btnAjudaKitRodape", textoKit("RODAPÉ"));
    montaEscolhas();
}

// The folder buttons and the pictures' "Upload" buttons: they store the chosen path, only
// while a register is inserted or edited.
void Tfrm_Caixas::montaEscolhas()
{
    // One builder for both kinds of button. Each is also stored in botoesEscolha under its column
    // and named "btn" plus the column, such as btnPATH_IMG_PROM_01.
    const auto botao = [this](const char *coluna, const QString &texto, bool imagem) {
        QLineEdit *edit = campos.value(QString::fromLatin1(coluna));
        auto *b = new QPushButton(texto, edit->parentWidget());
        b->setObjectName(u"btn"_s + QString::fromLatin1(coluna));
        if (!imagem)
            b->setMaximumWidth(36);
        botoesEscolha.insert(QString::fromLatin1(coluna), b);
        connect(b, &QPushButton::clicked, this, [this, edit, imagem] {
            ui::guarded([&] {
                if (!emEdicao_)
                    return;
                QString escolhido;
                try {
                    escolhido = (imagem ? escolheImagem() : escolhePasta())(this).trimmed();
                } catch (const std::exception &e) {
                    // Only failures of the picture chooser become this message. A failing folder
                    // choice is rethrown to the surrounding ui::guarded.
                    if (!imagem)
                        throw;
                    MensagemSistema(u"Não foi possível encontrar a imagem! Msg.original: "_s +
                                        errorMessage(e),
                                    u"E"_s);
                    return;
                }
                // A cancelled dialog returns an empty text and must not erase the path already in
                // the field.
                if (!escolhido.isEmpty())
                    edit->setText(escolhido);
            });
        });
        aoLado(edit, b);
    };
    for (const char *c : pastasComEscolha)
        botao(c, u"..."_s, false);
    for (const char *c : imagensComEscolha)
        botao(c, u"Upload"_s, true);
}

// Checks the typed customer code and shows the name beside it. It runs when the edit is left and
// after a choice in the search window; outside an edition, or with a blank code, it just clears
// the label.
void Tfrm_Caixas::saiCliente()
{
    QLineEdit *cliente = campos.value(u"CLI_PDR"_s);
    const QString codigo = cliente->text().trimmed();
    lblCliente->clear();
    if (codigo.isEmpty() || !emEdicao_)
        return;
    // The COALESCE ends in an empty text, so a customer without either name still yields a value.
    // An invalid result is taken as no such customer within the current company.
    const QVariant nome =
        db_.scalar(u"SELECT COALESCE(NOME_FANTASIA, RAZAO_SOCIAL, '') FROM TCLIENTES"
                   " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                   {db::currentCompany(), codigo.toInt()});
    if (nome.isValid()) {
        lblCliente->setText(nome.toString().trimmed());
        return;
    }
    // An unknown "0" is erased, which saves as no customer. Any other unknown code stays in the
    // field and the focus returns to it for correction.
    if (codigo == u"0"_s)
        cliente->clear();
    else
        cliente->setFocus();
    MensagemSistema(u"Cliente não cadastrado !"_s, u"I"_s);
}

// A page of the detail with its fields in two columns of caption and field, flags below.
QWidget *Tfrm_Caixas::montaPagina(const QString &nome)
{
    auto *pagina = new QWidget(pgcDetalhe);
    pagina->setObjectName(u"tab"_s + nome);
    pgcDetalhe->addTab(pagina, nome);
    auto *layout = new QVBoxLayout(pagina);
    auto *grade = new QGridLayout;
    layout->addLayout(grade);
    int n = 0;
    // Places caption and field by a running number: two pairs per row, each taking two grid
    // columns. With n = 3 the caption goes to row 1, column 2 and the field to row 1, column 3.
    const auto poe = [&](const QString &rotulo, QWidget *w) {
        auto *label = new QLabel(rotulo, pagina);
        // Remembers the caption of each field so that aplicaDependencias can hide both together;
        // hiding the field alone would leave its caption on the page.
        rotulos_.insert(w, label);
        grade->addWidget(label, n / 2, (n % 2) * 2);
        grade->addWidget(w, n / 2, (n % 2) * 2 + 1);
        ++n;
    };
    if (nome == u"SAT"_s) {
        // Shows the same column as NR_SERIE_EQP on the ECF page, in a widget of its own.
        // mostraCampos fills all the serial edits alike, and camposDigitados picks the one
        // belonging to the emission type.
        edtSerieSat = new QLineEdit(pagina);
        edtSerieSat->setObjectName(u"edtSerieSat"_s);
        poe(u"Número de Série"_s, edtSerieSat);
        edtCodigoAtivacao = new QLineEdit(pagina);
        edtCodigoAtivacao->setObjectName(u"edtCodigoAtivacao"_s);
        edtCodigoAtivacao->setEchoMode(QLineEdit::Password);
        poe(u"Código de Ativação"_s, edtCodigoAtivacao);
    } else if (nome == u"NFC-e"_s) {
        edtSerieNfce = new QLineEdit(pagina);
        edtSerieNfce->setObjectName(u"edtSerieNfce"_s);
        // The serial is only displayed here. Saving an NFC-e register hands the shown text back
        // unchanged, which is empty for a new register.
        edtSerieNfce->setReadOnly(true);
        poe(u"Série NFC-e"_s, edtSerieNfce);
        poe(QString(), new QLabel(u"* Atribuído automaticamente \npelo sistema"_s, pagina));
    }
    for (const Campo &c : camposCaixa) {
        if (QString::fromUtf8(c.pagina) != nome)
            continue;
        const QString coluna = QString::fromLatin1(c.coluna);
        // A flag carries its caption in the check box and goes below the grid, so it takes no cell
        // and does not advance n.
        if (c.tipo == Tipo::Marca) {
            auto *chk = new QCheckBox(QString::fromUtf8(c.rotulo), pagina);
            chk->setObjectName(u"chk"_s + coluna);
            marcas.insert(coluna, chk);
            layout->addWidget(chk);
        } else if (c.tipo == Tipo::Escolha || c.tipo == Tipo::EscolhaInteira ||
                   c.tipo == Tipo::Consulta || c.tipo == Tipo::ConsultaInteira) {
            auto *combo = new QComboBox(pagina);
            combo->setObjectName(u"cb"_s + coluna);
            // Only fixed choices are filled now. Lookup combos stay empty until leConsultas runs,
            // which happens each time a register is opened.
            if (c.opcoes)
                preenche(combo, c.opcoes);
            escolhas.insert(coluna, combo);
            poe(QString::fromUtf8(c.rotulo), combo);
        } else {
            auto *edit = new QLineEdit(pagina);
            edit->setObjectName(u"edt"_s + coluna);
            if (c.tipo == Tipo::Inteiro)
                edit->setValidator(new QIntValidator(0, 999999999, edit));
            campos.insert(coluna, edit);
            poe(QString::fromUtf8(c.rotulo), edit);
        }
    }
    // These pages have parts the field table cannot describe. The additions go below the table's
    // fields, and the stretch that follows keeps everything at the top.
    if (nome == u"TEF"_s)
        montaTef(pagina);
    else if (nome == u"Segurança"_s)
        montaSeguranca(pagina);
    else if (nome == u"Operação"_s)
        montaOperacao(pagina);
    layout->addStretch(1);
    return pagina;
}

namespace {

// The instalment grid takes digits and the decimal comma only.
class DelegadoParcelas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The default delegate gives a line edit for text cells, which is what adicionaParcela
        // creates. The validator limits the characters and not the form: "1,2,3" can still be
        // typed and is dealt with when the save converts the text.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(u"[0-9,]*"_s), edit));
        return editor;
    }
};

} // namespace

void Tfrm_Caixas::montaTef(QWidget *pagina)
{
    auto *layout = qobject_cast<QVBoxLayout *>(pagina->layout());
    layout->addWidget(
        new QLabel(u"Quantidade de parcelas permitidas por valor de pagamento"_s, pagina));
    auto *linha = new QHBoxLayout;
    grdParcelas = new QTableWidget(0, 2, pagina);
    grdParcelas->setObjectName(u"grdParcelas"_s);
    grdParcelas->setHorizontalHeaderLabels({u"Valor Mínimo R$"_s, u"Parcelas"_s});
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    grdParcelas->setMaximumHeight(160);
    // The view does not take ownership of its delegate; making the grid its parent gets it deleted
    // along with the grid.
    grdParcelas->setItemDelegate(new DelegadoParcelas(grdParcelas));
    linha->addWidget(grdParcelas, 1);
    auto *botoes = new QVBoxLayout;
    btnAdicionarParcela = new QPushButton(u"Adicionar"_s, pagina);
    btnAdicionarParcela->setObjectName(u"btnAdicionarParcela"_s);
    btnRemoverParcela = new QPushButton(u"Remover"_s, pagina);
    btnRemoverParcela->setObjectName(u"btnRemoverParcela"_s);
    connect(btnAdicionarParcela, &QPushButton::clicked, this, [this] { adicionaParcela(); });
    connect(btnRemoverParcela, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { removeParcela(); }); });
    botoes->addWidget(btnAdicionarParcela);
    botoes->addWidget(btnRemoverParcela);
    botoes->addStretch(1);
    linha->addLayout(botoes);
    layout->addLayout(linha);
    layout->addWidget(new QLabel(u"Obs.: Caso valor mínimo não for atingido na venda, \n"
                                 "a quantidade de parcelas será 1"_s,
                                 pagina));
}

void Tfrm_Caixas::montaSeguranca(QWidget *pagina)
{
    auto *layout = qobject_cast<QVBoxLayout *>(pagina->layout());
    auto *grade = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        const QString coluna = QString::fromLatin1(senhasCaixa[i].coluna);
        auto *edit = new QLineEdit(pagina);
        edit->setObjectName(u"edt"_s + coluna);
        edit->setEchoMode(QLineEdit::Password);
        // The length limit comes from the same senhasCaixa entry as the column name, so the edit
        // cannot take more characters than that entry states.
        edit->setMaxLength(senhasCaixa[i].tamanho);
        senhas.insert(coluna, edit);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulosSenhas[i]), pagina), i / 2,
                         (i % 2) * 2);
        grade->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    layout->addLayout(grade);
}

// Adds the list of branches that may be searched for orders. It stays empty until leFiliais fills
// it for the register being opened.
void Tfrm_Caixas::montaOperacao(QWidget *pagina)
{
    auto *layout = qobject_cast<QVBoxLayout *>(pagina->layout());
    layout->addWidget(new QLabel(u"Filiais para consulta de pedido ERP"_s, pagina));
    lstFiliais = new QListWidget(pagina);
    lstFiliais->setObjectName(u"lstFiliais"_s);
    lstFiliais->setMaximumHeight(120);
    layout->addWidget(lstFiliais);
}

// Finds a tab by its caption; -1 when there is none. Hidden tabs keep their index and are found as
// well, so a caller that wants to switch to the page must check its visibility too.
int Tfrm_Caixas::paginaDetalhe(const QString &nome) const
{
    for (int i = 0; i < pgcDetalhe->count(); ++i)
        if (pgcDetalhe->tabText(i) == nome)
            return i;
    return -1;
}

// The lookups of the detail: the company's branches ("00" + code + "-" + name), CFOPs by
// description, active sales movement types by nickname and the price lists as the sales
// module opens them while this window is open.
void Tfrm_Caixas::leConsultas()
{
    const int empresa = db::currentCompany();
    // The "00" is a fixed prefix and no padding: branch 7 shows as "007-" and branch 12 as
    // "0012-", each followed by the name. It affects only the caption, as the item data hold the
    // plain code.
    preencheConsulta(escolhas.value(u"COD_DIV"_s),
                     db_.exec(u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' ||"
                              " COALESCE(RAZAO_SOCIAL, '') FROM TDIVISAO WHERE COD_EMP = ?"
                              " ORDER BY COD_DIV"_s,
                              {empresa}));
    preencheConsulta(escolhas.value(u"CFOP"_s),
                     db_.exec(u"SELECT COD_FISCAL, TRIM(COD_FISCAL) || ' - ' ||"
                              " COALESCE(DESCRICAO, '') FROM TCFO WHERE COD_EMP = ?"
                              " ORDER BY DESCRICAO"_s,
                              {empresa}));
    preencheConsulta(escolhas.value(u"TIPO_MOVTO"_s),
                     db_.exec(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                              " AND TIPO = 'S' AND ATIVO = 'S' ORDER BY APELIDO"_s,
                              {empresa}));
    venda_->AbreListasPreco();
    db::Dataset &listas = venda_->adoqryLckListaPreco;
    // One dataset fills both price list combos, so each pass starts again with First(). The items
    // are added by hand because preencheConsulta takes a query, not a dataset.
    for (const char *coluna : {"COD_LSTPRC", "LISTA_PRECO_PED_VINC"}) {
        QComboBox *combo = escolhas.value(QString::fromLatin1(coluna));
        combo->clear();
        combo->addItem(QString(), QString());
        for (listas.First(); !listas.Eof(); listas.Next()) {
            const QString codigo = listas.FieldByName(u"COD_LSTPRC"_s).Value().toString().trimmed();
            combo->addItem(codigo + u" - "_s +
                               listas.FieldByName(u"DESCRICAO"_s).Value().toString().trimmed(),
                           codigo);
        }
    }
}

// The branches of the company for the order search, "code-name".
void Tfrm_Caixas::leFiliais()
{
    lstFiliais->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? "
                           "ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    while (q.next()) {
        // The branch code is kept nowhere but in front of the first dash of this text.
        // mostraCampos and camposDigitados cut it out again: "3-LOJA-SUL" gives "3", and dashes
        // within the name do no harm. A change of this format must be made in those methods too.
        auto *item = new QListWidgetItem(
            q.value(0).toString() + u"-"_s + q.value(1).toString().trimmed(), lstFiliais);
        item->setCheckState(Qt::Unchecked);
    }
}

// What the layout and emission types offer: the fiscal pages of the emission; Criare and Avance
// registers have neither TEF, personal screens, passwords nor operation options.
void Tfrm_Caixas::aplicaDependencias()
{
    const int emissao = cbEmissao->currentData().toInt();
    const QString layout = cbLayout->currentData().toString();
    const bool proprio = layout == u"U"_s;
    const auto mostra = [this](const char *pagina, bool sim) {
        pgcDetalhe->setTabVisible(paginaDetalhe(QString::fromUtf8(pagina)), sim);
    };
    mostra("ECF", emissao == 0);
    mostra("SAT", emissao == 1);
    mostra("NFC-e", emissao == 2);
    mostra("Descontos", emissao != 0);
    for (const char *p : {"TEF", "Personalização", "Segurança", "Operação"})
        mostra(p, proprio);
    // the Avance layout's version, or the installed Zorbel's when the register told it
    const auto mostraCampo = [this](QWidget *w, bool sim) {
        w->setVisible(sim);
        rotulos_.value(w)->setVisible(sim);
    };
    mostraCampo(campos.value(u"VERSAO_LAYOUT"_s), layout == u"A"_s);
    btnAjudaVersaoLayout->setVisible(layout == u"A"_s);
    // Reads the text of the field itself, so the register must be loaded into the widgets before
    // this method runs.
    mostraCampo(campos.value(u"VERSAO_PDV"_s),
                proprio && !campos.value(u"VERSAO_PDV"_s)->text().trimmed().isEmpty());
    chkEditaQtd->setEnabled(proprio);
    // Hiding a flag does not change it; camposDigitados still reads it and passes its state to the
    // save.
    for (const char *c : {"INTEGRA_PROM_QTD", "INFORMA_VENDEDOR", "ENVIA_VENDEDOR_VINC_LST_PRC",
                          "CAD_USUARIOS_ERP"})
        marcas.value(QString::fromLatin1(c))->setVisible(proprio);
    // The seller filter makes sense only when sellers are informed at the sale. The box is greyed
    // and keeps its mark, so switching the first flag back on restores the earlier choice.
    marcas.value(u"ENVIA_VENDEDOR_VINC_LST_PRC"_s)
        ->setEnabled(marcas.value(u"INFORMA_VENDEDOR"_s)->isChecked());
    // For NFC-e the flag is locked here and set further down, so during an edition that switches
    // to NFC-e it ends up checked and cannot be cleared.
    marcas.value(u"ENVIA_PROD_CFOP_UF"_s)->setEnabled(emissao != 2);
    if (!emEdicao_)
        return;
    if (!proprio) {
        chkEditaQtd->setChecked(false);
        escolhe(cbEmissao, u"0"_s);
    }
    const auto marca = [this](const char *c, bool sim) {
        marcas.value(QString::fromLatin1(c))->setChecked(sim);
    };
    // ECF hides the "Descontos" page, so its settings are given fixed values here: all three
    // apportionment flags on and the kit discount spread over all items of the receipt.
    if (emissao == 0) {
        for (const char *c : {"RATEIA_DESC_UNIT", "RATEIA_DESC_PROMO_CRIT_QTD", "RATEIA_DESC_CONVENIO"})
            marca(c, true);
        escolhe(escolhas.value(u"TIPO_RATEIO_DESC_KIT"_s), u"0"_s);
    } else if (emissao == 1) {
        escolhe(escolhas.value(u"FORMA_DE_CALCULO"_s), u"0"_s);
    } else {
        escolhe(escolhas.value(u"FORMA_DE_CALCULO"_s), u"1"_s);
        marca("ENVIA_PROD_CFOP_UF", true);
    }
}

// The one switch between browsing and editing: it sets the flag, the usable page, the toolbar and
// the visible tab together. It enables Novo, Alterar and Excluir without looking at the user's
// rights, which is why their handlers begin by asking ui::acaoRetirada.
void Tfrm_Caixas::editando(bool sim)
{
    emEdicao_ = sim;
    pgcPrincipal->widget(1)->setEnabled(sim);
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    pgcPrincipal->setCurrentIndex(sim ? 1 : 0);
    if (sim)
        pgcDetalhe->setCurrentIndex(0);
    // the emission and layout types are chosen once, when the register is created
    cbEmissao->setEnabled(sim && codigo_ == 0);
    cbLayout->setEnabled(sim && codigo_ == 0);
}

void Tfrm_Caixas::Pesquisa()
{
    const QString texto = chkTodos->isChecked() ? QString() : edtPesquisa->text();
    lista_ = PesquisaCaixas(db_, db::currentCompany(), cbCampo->currentIndex() == 1, texto,
                            chkSemelhanca->isChecked());
    // Grid row r must stay row r of lista_, since editing and deleting read the code from lista_
    // by the grid's current row. Turning on sorting in the grid would break that link.
    grdCaixas->setRowCount(int(lista_.size()));
    for (int r = 0; r < int(lista_.size()); ++r)
        for (int c = 0; c < int(std::size(colunasGrade)); ++c)
            grdCaixas->setItem(
                r, c,
                new QTableWidgetItem(
                    lista_.value(r, QString::fromLatin1(colunasGrade[c].coluna)).toString()));
    // Selecting the first row gives Alterar and Excluir a register to act on straight after a
    // search. With an empty result there is no current row and both return early.
    if (!lista_.isEmpty())
        grdCaixas->selectRow(0);
}

void Tfrm_Caixas::mostraCampos(const QVariantMap &valores)
{
    // Read once, and only for a new register, because this default comes from the database and not
    // from the field table.
    const QString copiaPedido = codigo_ == 0 ? CopiaPedidoPdvFiscalPadrao(db_) : QString();
    const auto valor = [&](const Campo &c) {
        const QString coluna = QString::fromLatin1(c.coluna);
        if (codigo_ == 0 && coluna == u"COPIA_PEDIDO_PDV_FISCAL"_s)
            return QVariant(copiaPedido);
        // For a new register the map is ignored and the defaults of camposCaixa are used. For a
        // stored one a column missing from the map reads as an invalid value, which shows as
        // blank, unchecked or the first item.
        if (codigo_ == 0)
            return c.padrao ? QVariant(QString::fromUtf8(c.padrao)) : QVariant();
        return valores.value(coluna);
    };
    for (const Campo &c : camposCaixa) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const QVariant v = valor(c);
        // Only a stored "S" checks the box; null, "N" and anything else leave it unchecked and are
        // saved back as "N".
        if (c.tipo == Tipo::Marca)
            marcas.value(coluna)->setChecked(v.toString().trimmed() == u"S"_s);
        else if (c.tipo == Tipo::Escolha || c.tipo == Tipo::EscolhaInteira)
            escolhe(escolhas.value(coluna), v);
        else if (c.tipo == Tipo::Consulta || c.tipo == Tipo::ConsultaInteira)
            escolheNaConsulta(escolhas.value(coluna), v);
        else
            campos.value(coluna)->setText(v.isNull() ? QString() : v.toString().trimmed());
    }
    const QString serie = campos.value(u"NR_SERIE_EQP"_s)->text();
    edtSerieSat->setText(serie);
    edtSerieNfce->setText(serie);
    edtCodigoAtivacao->clear();
    // Not a column: mostraRegistro adds this entry with the names of the secrets that have a
    // value. It lets the window hint that one is stored without showing it, and is empty for a new
    // register.
    const QStringList definidas = valores.value(u"__SECRETAS"_s).toStringList();
    edtCodigoAtivacao->setPlaceholderText(
        definidas.contains(u"SAT_COD_ATIVACAO"_s) ? placeholderSenha : QString());
    // Clearing matters when registers are opened one after another. A password typed for the
    // previous one and then cancelled would otherwise be saved into this one.
    for (auto it = senhas.cbegin(); it != senhas.cend(); ++it) {
        it.value()->clear();
        it.value()->setPlaceholderText(definidas.contains(it.key()) ? placeholderSenha
                                                                    : QString());
    }
    // Fetches the name here instead of through saiCliente, which does nothing outside an edition
    // and would report an unknown customer with a message while the register is only being loaded.
    const QString cliente = campos.value(u"CLI_PDR"_s)->text().trimmed();
    lblCliente->setText(
        cliente.isEmpty()
            ? QString()
            : db_.scalar(u"SELECT COALESCE(NOME_FANTASIA, RAZAO_SOCIAL, '') FROM TCLIENTES"
                         " WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                         {db::currentCompany(), cliente.toInt()})
                  .toString()
                  .trimmed());
    // The chosen branches are stored as one comma-separated text. "1,3" checks branches 1 and 3,
    // and branch 13 stays unchecked because whole codes are compared. An empty text splits into
    // one empty entry, which matches no branch.
    const QStringList escolhidas =
        valores.value(u"PED_RETAGUARDA_FILIAIS_SELECIONADAS"_s).toString().split(u',');
    leFiliais();
    for (int i = 0; i < lstFiliais->count(); ++i) {
        QListWidgetItem *item = lstFiliais->item(i);
        const QString codigo = item->text().section(u'-', 0, 0).trimmed();
        bool marcada = false;
        for (const QString &e : escolhidas)
            marcada = marcada || e.trimmed() == codigo;
        item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    }
}

// The register of the code (0: a new one with its defaults) into the detail.
void Tfrm_Caixas::mostraRegistro(int codigo)
{
    // Set before everything else, because mostraCampos chooses between defaults and stored values
    // by it and editando locks the type combos by it.
    codigo_ = codigo;
    edtCodigo->setText(codigo_ ? QString::number(codigo_) : QString());
    QVariantMap valores;
    grdParcelas->setRowCount(0);
    if (codigo_) {
        const std::optional<CaixaLido> lido = LeCaixa(db_, db::currentCompany(), codigo_);
        if (lido) {
            valores = lido->campos;
            valores.insert(u"__SECRETAS"_s, lido->secretasDefinidas);
        }
        for (const ParcelaTef &p : ParcelasTefCaixa(db_, db::currentCompany(), codigo_)) {
            // Each stored condition goes through the same method as the "Adicionar" button, which
            // appends the row with both cells created; the texts are then replaced. Stored values
            // show with two decimals.
            adicionaParcela();
            const int r = grdParcelas->rowCount() - 1;
            grdParcelas->item(r, 0)->setText(formatFloat(p.valor, 2));
            grdParcelas->item(r, 1)->setText(QString::number(p.parcelas));
        }
    }
    // The lookups must be filled before the fields: mostraCampos selects by value, and in an empty
    // combo a listed code would be added as an item of its own, with no description.
    leConsultas();
    mostraCampos(valores);
    // A register that sales orders carry keeps its branch, emission, serials and codes.
    const bool fixo = codigo_ && CaixaUtilizadoEmPedidos(db_, db::currentCompany(), codigo_);
    for (QWidget *w : std::initializer_list<QWidget *>{
             escolhas.value(u"COD_DIV"_s), campos.value(u"NR_SERIE_EQP"_s), edtSerieSat,
             edtCodigoAtivacao, campos.value(u"COD_CAIXA_INTEGRACAO"_s)})
        w->setEnabled(!fixo);
}

void Tfrm_Caixas::adicionaParcela()
{
    const int r = grdParcelas->rowCount();
    grdParcelas->insertRow(r);
    // Both cells are created at once because mostraRegistro and the save use item() without a null
    // check. The starting value has a decimal comma, as the grid's editor accepts no point.
    for (const auto &[coluna, texto] : {std::pair{0, u"0,00"_s}, std::pair{1, u"0"_s}}) {
        auto *item = new QTableWidgetItem(texto);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdParcelas->setItem(r, coluna, item);
    }
    grdParcelas->setCurrentCell(r, 0);
    grdParcelas->setFocus();
}

void Tfrm_Caixas::removeParcela()
{
    const int r = grdParcelas->currentRow();
    if (r < 0)
        return;
    if (ConfirmacaoSistema(u"Excluir condição de parcelamento?"_s, u"N"_s))
        grdParcelas->removeRow(r);
}

void Tfrm_Caixas::actNovoExecute()
{
    if (ui::acaoRetirada(actNovo))
        return;
    // Loaded while emEdicao_ is still off, so the signals of the changing combos force nothing.
    // The call to aplicaDependencias after editando then applies the rules once to the finished
    // defaults: with ECF preselected, FORMA_DE_CALCULO keeps its default "2".
    mostraRegistro(0);
    editando(true);
    aplicaDependencias();
    campos.value(u"DESCRICAO"_s)->setFocus();
}

void Tfrm_Caixas::actAlterarExecute()
{
    if (ui::acaoRetirada(actAlterar))
        return;
    const int linha = grdCaixas->currentRow();
    // The grid row is used as an index into lista_, so it is checked against both ends; no
    // selection gives -1.
    if (linha < 0 || linha >= int(lista_.size()))
        return;
    mostraRegistro(lista_.value(linha, u"COD_CAIXA"_s).toInt());
    editando(true);
    // Switched off for this one call only, so that aplicaDependencias returns before its forcing
    // part. Otherwise opening a SAT register would at once set its calculation form to "0"
    // whatever was stored.
    emEdicao_ = false;
    aplicaDependencias(); // shows the pages of the stored types without forcing values
    emEdicao_ = true;
}

void Tfrm_Caixas::actCancelarExecute()
{
    // Nothing has been written before a save, so leaving the edition is enough. The typed values
    // stay in the disabled page until the next register is loaded over them.
    editando(false);
}

// The detail's fields by column, as the save takes them.
QVariantMap Tfrm_Caixas::camposDigitados() const
{
    QVariantMap r;
    // Fields on hidden pages are read as well, so a column is saved whether or not the emission
    // and layout types show it. The read-only kind is left out.
    for (const Campo &c : camposCaixa) {
        const QString coluna = QString::fromLatin1(c.coluna);
        switch (c.tipo) {
        case Tipo::Leitura:
            break;
        case Tipo::Marca:
            r.insert(coluna, marcas.value(coluna)->isChecked() ? u"S"_s : u"N"_s);
            break;
        case Tipo::Escolha: {
            const QString v = escolhas.value(coluna)->currentData().toString();
            // A blank choice becomes a null that still carries the string type. Lookups of kind
            // Consulta, in contrast, hand over an empty text when nothing is chosen.
            r.insert(coluna, v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v));
            break;
        }
        case Tipo::EscolhaInteira:
        case Tipo::ConsultaInteira:
            // The data are strings; a blank lookup item converts to 0, the value that
            // escolheNaConsulta shows as blank again.
            r.insert(coluna, escolhas.value(coluna)->currentData().toInt());
            break;
        case Tipo::Consulta:
            r.insert(coluna, escolhas.value(coluna)->currentData().toString());
            break;
        case Tipo::Inteiro: {
            const QString t = campos.value(coluna)->text().trimmed();
            // A blank default customer is saved as null, so that no customer differs from code 0.
            // In other integer fields, such as SAT_PAG_COD, a blank becomes 0.
            r.insert(coluna, t.isEmpty() && coluna == u"CLI_PDR"_s
                                 ? QVariant(QMetaType(QMetaType::Int))
                                 : QVariant(t.toInt()));
            break;
        }
        case Tipo::Texto:
            r.insert(coluna, campos.value(coluna)->text());
            break;
        }
    }
    const int emissao = cbEmissao->currentData().toInt();
    // The loop has already stored the text of the ECF page's serial edit under this key; insert
    // replaces it with the serial of the page the user sees. For ECF the loop's value stands.
    if (emissao == 1)
        r.insert(u"NR_SERIE_EQP"_s, edtSerieSat->text());
    else if (emissao == 2)
        r.insert(u"NR_SERIE_EQP"_s, edtSerieNfce->text());
    // Replaces the text taken by the loop with a number. A text that ValorDigitado cannot read
    // becomes a null of type double, so an invalid version is saved as none.
    const std::optional<double> versaoSat = ValorDigitado(r.value(u"SAT_VERSAO"_s).toString());
    r.insert(u"SAT_VERSAO"_s,
             versaoSat ? QVariant(*versaoSat) : QVariant(QMetaType(QMetaType::Double)));
    QStringList filiais;
    for (int i = 0; i < lstFiliais->count(); ++i)
        if (lstFiliais->item(i)->checkState() == Qt::Checked)
            filiais << lstFiliais->item(i)->text().section(u'-', 0, 0).trimmed();
    r.insert(u"PED_RETAGUARDA_FILIAIS_SELECIONADAS"_s, filiais.join(u','));
    return r;
}

void Tfrm_Caixas::actSalvarExecute()
{
    // The right is asked again: the page may have been reached some other way.
    if (ui::acaoRetirada(codigo_ ? actAlterar : actNovo))
        return;
    CaixaEdicao caixa;
    caixa.empresa = db::currentCompany();
    caixa.codigo = codigo_;
    caixa.campos = camposDigitados();
    // Only typed passwords are passed on, and a blank field leaves the column out of the map. The
    // text is not trimmed, so spaces count as part of the password. The activation code below is
    // handed over untrimmed too, but one made of blanks counts as not typed.
    for (auto it = senhas.cbegin(); it != senhas.cend(); ++it)
        if (!it.value()->text().isEmpty())
            caixa.senhas.insert(it.key(), it.value()->text());
    if (!edtCodigoAtivacao->text().trimmed().isEmpty())
        caixa.codigoAtivacaoSat = edtCodigoAtivacao->text();
    // a value that is no number reads as 0, which the rules refuse on the TEF page
    for (int r = 0; r < grdParcelas->rowCount(); ++r)
        caixa.parcelas.append({ValorDigitado(grdParcelas->item(r, 0)->text()).value_or(0),
                               grdParcelas->item(r, 1)->text().trimmed().toInt()});
    // the stock parameters are one row for the installation
    caixa.custoPorFilial =
        db_.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed() ==
        u"S"_s;
    ResultadoSalvaCaixa r;
    try {
        r = SalvaCaixa(db_, caixa, db::currentNickname());
    } catch (const std::exception &e) {
        // rolled back whole: the register stays in edition
        MensagemSistema(u"Erro ao gravar as informações. Msg Original.: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    // A refusal is a broken rule that comes back as a value, unlike the exceptions above. The
    // window stays in edition with everything typed, so the user can correct the field and save
    // again.
    if (r.recusa) {
        // the refusal is shown on the page that holds the refused field
        const int pagina = paginaDetalhe(r.recusa->pagina);
        // A refused field may sit on a page that the current types hide, or name a page that does
        // not exist. The tab then stays where it is and only the message is shown.
        if (pagina >= 0 && pgcDetalhe->isTabVisible(pagina))
            pgcDetalhe->setCurrentIndex(pagina);
        MensagemSistema(r.recusa->mensagem, u"I"_s);
        return;
    }
    // A notice and no refusal: the flow goes on to close the edition and refresh the list.
    if (!r.avisoKit.isEmpty())
        MensagemSistema(r.avisoKit, u"E"_s);
    editando(false);
    // The search is repeated with the criteria still on the list page, and it selects the first
    // row. The loop then moves the selection to the saved register by the code SalvaCaixa
    // returned; if the criteria do not match it, the first row stays selected.
    Pesquisa();
    for (int i = 0; i < int(lista_.size()); ++i)
        if (lista_.value(i, u"COD_CAIXA"_s).toInt() == r.codigo)
            grdCaixas->selectRow(i);
}

void Tfrm_Caixas::actExcluirExecute()
{
    if (ui::acaoRetirada(actExcluir))
        return;
    const int linha = grdCaixas->currentRow();
    if (linha < 0 || linha >= int(lista_.size()))
        return;
    const int codigo = lista_.value(linha, u"COD_CAIXA"_s).toInt();
    // a register with ECF totals is refused before the question
    QString recusa = RecusaExclusaoCaixa(db_, db::currentCompany(), codigo);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The delete can refuse too, even after the earlier check passed and the user confirmed. Its
    // message is shown and the list stays as it was; an empty text means deleted, and the list is
    // then read again.
    recusa = ExcluiCaixa(db_, db::currentCompany(), codigo, db::currentNickname());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"E"_s);
        return;
    }
    Pesquisa();
}

} // namespace tarvo::retail
