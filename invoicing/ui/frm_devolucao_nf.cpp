/*
 * Builds the return wizard's start, search and return pages and moves what the user picks there
 * into the draft. The start page's Next copies its radio choices into draft_, and draft_.tipo then
 * decides which column list, result grid and row preview are in use. Leave and enter hooks tie the
 * pages together: a leave hook that returns false keeps the user on the step. The result grid is a
 * picture of draft_.documentos, row for row, with ticks written back by row number. That is why
 * the draft is emptied before the grid is redrawn, and why a flag mutes the tick handler during a
 * refill.
 */
#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/app/address_lookups.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/window_opener.h"
#include "invoicing/return_search.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// An empty date picker: the minimum date, shown blank.
const QDate kSemData(1899, 12, 30);

QDateEdit *campoData(const char *nome, QWidget *pai)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setMinimumDate(kSemData);
    // Qt shows the special text whenever the value equals the minimum, here kSemData. An empty
    // string would switch that feature off and show 30/12/1899, hence the single space.
    d->setSpecialValueText(u" "_s);
    d->setMinimumWidth(110);
    return d;
}


QLineEdit *campo(const char *nome, QWidget *pai, bool soLeitura = false)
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
    // Push buttons in a QDialog are auto-default, so Enter in a nearby field could click one. The
    // wizard uses Enter to move the focus, so this is turned off.
    b->setAutoDefault(false);
    return b;
}

// The view does not take ownership of the model. The caller must give the model a parent that
// lives at least as long as the grid.
QTableView *grade(const char *nome, QStandardItemModel *modelo, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Gives each radio button its position in itens as group id, and the handlers read those ids as
// choices. Reordering the texts therefore changes their meaning: in wrdgrpTipoNota, "Cupom Fiscal"
// is third and has id 2. The group comes back through grupo and belongs to the box.
QGroupBox *grupoRadios(const char *nome, const QString &titulo, const QStringList &itens,
                       QButtonGroup *&grupo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(QString::fromLatin1(nome));
    auto *v = new QVBoxLayout(g);
    grupo = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], g);
        r->setObjectName(QString::fromLatin1(nome) + QString::number(i));
        grupo->addButton(r, i);
        v->addWidget(r);
    }
    // Needs at least one text in itens, since button(0) is null for an empty group.
    grupo->button(0)->setChecked(true);
    return g;
}

// One column of a result grid. Field names are plain ASCII, while titles hold accented UTF-8 and
// must be read with fromUtf8. An empty campo marks a column that shows no data.
struct Coluna {
    const char *campo;
    const char *titulo;
    int casas = -1; // decimals of a number; -1 text, -2 date
};

// The three lists share their first two positions: 0 is the blank column used by the row expander
// and 1 is the tick. The tick handler and the previews use those numbers directly, so new columns
// must go after them. A kind that is neither Emitida nor Entrada gets the coupon list.
const QList<Coluna> &colunasDe(TipoNotaDevolucao tipo)
{
    static const QList<Coluna> cli{{"", ""},
                                   {"SELECIONAR", "#"},
                                   {"COD_DIV", "Filial"},
                                   {"COD_CLI", "Cliente"},
                                   {"RAZAO_SOCIAL", "Razão Social"},
                                   {"NOME_FANTASIA", "Nome Fantasia"},
                                   {"NF", "Nota"},
                                   {"SERIE", "Série"},
                                   {"VR_NF", "Valor", 2},
                                   {"DT_EMISSAO", "Emissão", -2},
                                   {"NFE_CHAVEACESSO", "Chave de Acesso"},
                                   {"NFE_PROTOCOLO_NFE", "Protocolo SEFAZ"},
                                   {"NFE_DATA_PROTOCOLO_NFE", "Data Protocolo SEFAZ", -2}};
    static const QList<Coluna> forn{{"", ""},
                                    {"SELECIONAR", "#"},
                                    {"COD_DIV", "Filial"},
                                    {"COD_FORN", "Fornecedor"},
                                    {"RAZAO_SOCIAL", "Razão Social"},
                                    {"NOME_FANTASIA", "Nome Fantasia"},
                                    {"DOC", "Nota"},
                                    {"SERIE", "Série"},
                                    {"VR_PRODUTOS", "Valor", 2},
                                    {"DT_EMISSAO", "Emissão", -2},
                                    {"CHAVE_FISCAL_ELETRONICA", "Chave de Acesso"}};
    static const QList<Coluna> cupom{{"", ""},
                                     {"SELECIONAR", "#"},
                                     {"COD_DIV", "Filial"},
                                     {"COD_CLI_CUPOM", "Cliente"},
                                     {"NOME_FANTASIA", "Nome Fantasia"},
                                     {"NumVenPDV", "Cupom"},
                                     {"COD_CAIXA", "Caixa"},
                                     {"TIPO_MOVTO", "Tipo Movto"},
                                     {"VR_PEDIDO", "Valor", 2},
                                     {"DATA", "Emissão", -2}};
    return tipo == TipoNotaDevolucao::Emitida   ? cli
           : tipo == TipoNotaDevolucao::Entrada ? forn
                                                : cupom;
}

// Null gives an empty text before any conversion, so a missing amount shows blank instead of 0,00.
// Of the non-negative values of casas, 3 gives three decimals and the others give two.
QString texto(const QVariant &v, int casas)
{
    if (v.isNull())
        return {};
    if (casas == -2)
        return db::toDate(v).toString(u"dd/MM/yyyy"_s);
    if (casas >= 0)
        return formatFloat(casas == 3 ? u"#,##0.000"_s : u"#,##0.00"_s, v.toDouble());
    return v.toString().trimmed();
}

void titulos(QStandardItemModel *m, const QList<Coluna> &colunas)
{
    QStringList t;
    for (const Coluna &c : colunas)
        t << QString::fromUtf8(c.titulo);
    // Setting the count and titles on the empty model makes the headers visible before the first
    // search. Later refills remove rows only, so this runs once per model.
    m->setColumnCount(int(t.size()));
    m->setHorizontalHeaderLabels(t);
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

// Positions in this list are the values textoDocumento takes as coluna, because both read the same
// column list.
QList<QPair<QString, QString>> colunasDocumento(TipoNotaDevolucao tipo)
{
    QList<QPair<QString, QString>> r;
    for (const Coluna &c : colunasDe(tipo))
        r.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo)});
    return r;
}

QString textoDocumento(const DevolucaoRascunho &d, const DocumentoDevolucao &doc, int coluna)
{
    // The kind comes from the draft, not from the document, and coluna must be a valid position in
    // that kind's list: at() does no fallback.
    const Coluna &c = colunasDe(d.tipo).at(coluna);
    return texto(doc.campo(QString::fromLatin1(c.campo)), c.casas);
}

QString TfrmDevolucaoNF::Caption()
{
    return u":: Assistente de Notas Fiscais de Devolução ::"_s;
}

TfrmDevolucaoNF::TfrmDevolucaoNF(db::Database &db, int company, QWidget *parent)
    : ui::Wizard(parent), db_(db), company_(company)
{
    setObjectName(u"TfrmDevolucaoNF"_s);
    setWindowTitle(Caption());
    // The window frees itself when closed, so it has to be created with new and must not be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setEnterMovesFocus(true);

    // The five calls fix the order of the steps and fill the ids that the captions, hooks and
    // currentId() tests below rely on. Each page is built before its own id is assigned, so a cria
    // function still sees -1 for its step.
    jvWizInicio = addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    jvWizBuscaNF = addStep(u"Busca"_s, u"Busca"_s, QString(), criaBusca());
    jvWizDevolucao = addStep(u"Devolução"_s, u"Devolução"_s, QString(), criaDevolucao());
    jvWizEfetivar = addStep(u"Efetivar"_s, u"Efetivar"_s, u"Gerando a Nota Fiscal..."_s,
                            criaEfetivar());
    jvWizFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), criaFim());

    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo"_s);
    setCancelCaption(u"Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    // QWizard shows just the buttons listed here; its standard Back, Next and Finish are not among
    // them.
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    setBackEnabled(jvWizInicio, false);
    setBackEnabled(jvWizFim, false);
    setNextEnabled(jvWizFim, false);
    // On the effectuation step its own cancel handler runs first, before the question is asked.
    // The result is the user's answer from confirmaFechar.
    onCancel = [this] {
        if (currentId() == jvWizEfetivar)
            jvWizEfetivarCancelButtonClick();
        return confirmaFechar();
    };
    // Must follow the addStep calls, because the hooks are registered under the step ids, and come
    // before start(), so that they are in place when the first step opens.
    ligaPaginas();
    resize(1000, 620);
    move(0, 0);
    AtribuicoesIniciais();
    // "Cupom Fiscal" needs an active register of the company.
    const bool caixas =
        !db_.scalar(u"SELECT 1 FROM PV_CAIXAS WHERE COD_EMP = ? AND ATIVO = 'S'"_s, {company_})
             .isNull();
    tipoNota->button(2)->setEnabled(caixas);
    // While the wizard is open the step windows' "&Avançar" call its step routines.
    if (PassosNFeDevolucao *passos = passosNFeDevolucao())
        passos->DefineAssistente(this);
    start(jvWizInicio);
    tipoNota->button(0)->setFocus();
}

TfrmDevolucaoNF::~TfrmDevolucaoNF()
{
    // Unregisters only if this wizard is still the registered one. A wizard opened later may have
    // replaced it, and clearing blindly would cut that one off. Without the reset the step windows
    // would keep a pointer to a destroyed object.
    PassosNFeDevolucao *passos = passosNFeDevolucao();
    if (passos && passos->Assistente() == this)
        passos->DefineAssistente(nullptr);
}

QWidget *TfrmDevolucaoNF::criaInicio()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    wrdgrpTipoNota = grupoRadios("wrdgrpTipoNota",
                                 u"Escolha abaixo o tipo de Nota que deseja emitir Devolução:"_s,
                                 {u"Nota Fiscal Emitida"_s, u"Nota Fiscal de Entrada"_s,
                                  u"Cupom Fiscal"_s},
                                 tipoNota, w);
    lbl7 = new QLabel(u"Escolha abaixo o tipo de Emissão do Cupom Fiscal:"_s, w);
    lbl7->setObjectName(u"lbl7"_s);
    wrdgrpTipoCupom = grupoRadios("wrdgrpTipoCupom", QString(),
                                  {u"ECF"_s, u"SAT"_s, u"NFC-e"_s}, tipoCupom, w);
    wrdgrpTipoDevolucao = grupoRadios("wrdgrpTipoDevolucao",
                                      u"Escolha abaixo o tipo de Devolução:"_s,
                                      {u"Total"_s, u"Parcial"_s}, tipoDevolucao, w);
    v->addWidget(wrdgrpTipoNota);
    v->addWidget(lbl7);
    v->addWidget(wrdgrpTipoCupom);
    v->addWidget(wrdgrpTipoDevolucao);
    v->addStretch();
    // idClicked comes from user clicks, not from setChecked(), so code that selects a button must
    // call wrdgrpTipoNotaChange itself, as AtribuicoesIniciais does.
    connect(tipoNota, &QButtonGroup::idClicked, this, [this] { wrdgrpTipoNotaChange(); });
    return w;
}

QWidget *TfrmDevolucaoNF::criaBusca()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *lblFilial = new QLabel(u"Filial"_s, w);
    dblckFilial = new QComboBox(w);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(220);
    lblFornecedor = new QLabel(u"Cliente"_s, w);
    lblFornecedor->setObjectName(u"lblFornecedor"_s);
    edtCodCliNF = campo("edtCodCliNF", w);
    // At most nine digits, so the largest entry, 999999999, fits a 32-bit int. Zero digits are
    // accepted too, which matters because QLineEdit emits editingFinished only for acceptable
    // text: leaving the field empty still runs edtCodCliNFExit.
    edtCodCliNF->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), w));
    btnPesquisar = botao("btnPesquisar", u"..."_s, w);
    edtNomeFantasia = campo("edtNomeFantasia", w, true);
    lblNumNota = new QLabel(u"Número da Nota"_s, w);
    lblNumNota->setObjectName(u"lblNumNota"_s);
    edtNumNota = campo("edtNumNota", w);
    lbl1Serie = new QLabel(u"Série"_s, w);
    lbl1Serie->setObjectName(u"lbl1Serie"_s);
    edtSerieNF = campo("edtSerieNF", w);
    // Only digits reach the number and the series.
    for (QLineEdit *e : {edtNumNota, edtSerieNF})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    grpEmissao = new QGroupBox(u"Emissão"_s, w);
    grpEmissao->setObjectName(u"grpEmissao"_s);
    auto *ge = new QHBoxLayout(grpEmissao);
    wwdtpDataEmissaoIni = campoData("wwdtpDataEmissaoIni", grpEmissao);
    wwdtpDataEmissaoFim = campoData("wwdtpDataEmissaoFim", grpEmissao);
    ge->addWidget(new QLabel(u"Data Incial: "_s, grpEmissao));
    ge->addWidget(wwdtpDataEmissaoIni);
    ge->addWidget(new QLabel(u"Data Final: "_s, grpEmissao));
    ge->addWidget(wwdtpDataEmissaoFim);
    btnBuscar = botao("btnBuscar", u"Buscar"_s, w);
    auto *lblProduto = new QLabel(u"Produto"_s, w);
    edtCodProd = campo("edtCodProd", w);
    edtCodProd->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), w));
    btnPesqProd = botao("btnPesqProd", u"..."_s, w);
    edtDescProd = campo("edtDescProd", w, true);

    grpNotaFiscal = new QGroupBox(u"Nota Fiscal selecionada"_s, w);
    grpNotaFiscal->setObjectName(u"grpNotaFiscal"_s);
    auto *gn = new QVBoxLayout(grpNotaFiscal);
    // Each kind has its own model and grid because the columns differ. The three grids sit in the
    // same group box, and the start page's Next shows the one that applies.
    modeloCli_ = new QStandardItemModel(this);
    modeloForn_ = new QStandardItemModel(this);
    modeloCupom_ = new QStandardItemModel(this);
    titulos(modeloCli_, colunasDe(TipoNotaDevolucao::Emitida));
    titulos(modeloForn_, colunasDe(TipoNotaDevolucao::Entrada));
    titulos(modeloCupom_, colunasDe(TipoNotaDevolucao::Cupom));
    wwdbgrdNotaFiscalCli = grade("wwdbgrdNotaFiscalCli", modeloCli_, grpNotaFiscal);
    wwdbgrdNotaFiscalForn = grade("wwdbgrdNotaFiscalForn", modeloForn_, grpNotaFiscal);
    wwdbgrdCupom = grade("wwdbgrdCupom", modeloCupom_, grpNotaFiscal);
    // One factory serves the three grids. It receives a row number when a row is opened and looks
    // it up in the draft as it is then, so it fits the grid of the current kind.
    const auto fabrica = [this](int row) { return criaPrevia(row); };
    previaCli_ = new ui::ExpandableRows(wwdbgrdNotaFiscalCli, 0, fabrica);
    previaForn_ = new ui::ExpandableRows(wwdbgrdNotaFiscalForn, 0, fabrica);
    previaCupom_ = new ui::ExpandableRows(wwdbgrdCupom, 0, fabrica);
    for (QTableView *t : {wwdbgrdNotaFiscalCli, wwdbgrdNotaFiscalForn, wwdbgrdCupom}) {
        t->setColumnWidth(0, 24);
        gn->addWidget(t);
    }
    for (QStandardItemModel *m : {modeloCli_, modeloForn_, modeloCupom_})
        connect(m, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
            // Grid row n is document n of the draft, so sorting or filtering the grid would send
            // ticks to the wrong document. Changes made during a refill, changes outside the tick
            // column and rows without a document are ignored.
            if (preenchendo_ || item->column() != 1 || item->row() >= draft_.documentos.size())
                return;
            draft_.documentos[item->row()].selecionado = item->checkState() == Qt::Checked;
        });

    g->addWidget(lblFilial, 0, 0);
    g->addWidget(dblckFilial, 0, 1, 1, 3);
    g->addWidget(lblFornecedor, 1, 0);
    g->addWidget(edtCodCliNF, 1, 1);
    g->addWidget(btnPesquisar, 1, 2);
    g->addWidget(edtNomeFantasia, 1, 3);
    g->addWidget(lblNumNota, 2, 0);
    g->addWidget(edtNumNota, 2, 1);
    g->addWidget(lbl1Serie, 2, 2);
    g->addWidget(edtSerieNF, 2, 3);
    g->addWidget(grpEmissao, 3, 0, 1, 4);
    g->addWidget(btnBuscar, 3, 4);
    g->addWidget(grpNotaFiscal, 4, 0, 1, 5);
    g->addWidget(lblProduto, 5, 0);
    g->addWidget(edtCodProd, 5, 1);
    g->addWidget(btnPesqProd, 5, 2);
    g->addWidget(edtDescProd, 5, 3, 1, 2);
    g->setRowStretch(4, 1);
    g->setColumnStretch(3, 1);
    // This runs while the step is still being added, so jvWizBuscaNF is -1 and 1 is passed. That
    // relies on the search step being the second one added; a step inserted before it would need
    // another number here.
    mandatoryLegend(jvWizBuscaNF < 0 ? 1 : jvWizBuscaNF);

    connect(btnBuscar, &QPushButton::clicked, this, [this] { btnBuscarClick(); });
    connect(edtCodCliNF, &QLineEdit::editingFinished, this, [this] { edtCodCliNFExit(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] { edtCodProdExit(); });
    connect(btnPesqProd, &QPushButton::clicked, this, [this] { btnPesqProdClick(); });
    return w;
}

QWidget *TfrmDevolucaoNF::criaDevolucao()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *dest = new QGroupBox(u"Destinatário"_s, w);
    auto *gd = new QGridLayout(dest);
    lblCliNF = new QLabel(u"Cliente"_s, dest);
    lblCliNF->setObjectName(u"lblCliNF"_s);
    edtCodCli = campo("edtCodCli", dest, true);
    edtRazaoSocial = campo("edtRazaoSocial", dest, true);
    edtCNPJ = campo("edtCNPJ", dest, true);
    edtIE = campo("edtIE", dest, true);
    edtEndereco = campo("edtEndereco", dest, true);
    edtNumero = campo("edtNumero", dest, true);
    edtBairro = campo("edtBairro", dest, true);
    edtCEP = campo("edtCEP", dest, true);
    gd->addWidget(lblCliNF, 0, 0);
    gd->addWidget(edtCodCli, 0, 1);
    gd->addWidget(edtRazaoSocial, 0, 2, 1, 3);
    gd->addWidget(new QLabel(u"CNPJ"_s, dest), 0, 5);
    gd->addWidget(edtCNPJ, 0, 6);
    gd->addWidget(new QLabel(u"IE"_s, dest), 0, 7);
    gd->addWidget(edtIE, 0, 8);
    gd->addWidget(new QLabel(u"Endereço"_s, dest), 1, 0);
    gd->addWidget(edtEndereco, 1, 1, 1, 2);
    gd->addWidget(new QLabel(u"Nº"_s, dest), 1, 3);
    gd->addWidget(edtNumero, 1, 4);
    gd->addWidget(new QLabel(u"Bairro"_s, dest), 1, 5);
    gd->addWidget(edtBairro, 1, 6);
    gd->addWidget(new QLabel(u"CEP"_s, dest), 1, 7);
    gd->addWidget(edtCEP, 1, 8);
    v->addWidget(dest);

    auto *tot = new QGroupBox(u"Totais"_s, w);
    auto *gt = new QGridLayout(tot);
    // Each entry holds the address of a member pointer, so the loop can create the field, store it
    // in the window and place it. A new total needs just one more entry here and its member in the
    // header.
    const struct {
        QLineEdit **edit;
        const char *nome;
        const char *rotulo;
    } totais[] = {{&edtBaseICMS, "edtBaseICMS", "Base ICMS"},   {&edtVrICMS, "edtVrICMS", "ICMS"},
                  {&edtBaseST, "edtBaseST", "Base ST"},         {&edtVrST, "edtVrST", "ICMS ST"},
                  {&edtVrProdutos, "edtVrProdutos", "Produtos"}, {&edtVrFrete, "edtVrFrete", "Frete"},
                  {&edtVrSeguro, "edtVrSeguro", "Seguro"},      {&edtDespAcess, "edtDespAcess", "D.Acess."},
                  {&edtVrIPI, "edtVrIPI", "IPI"},               {&edtVrDesconto, "edtVrDesconto", "Desconto"},
                  {&edtVrCOFINS, "edtVrCOFINS", "COFINS"},      {&edtVrPIS, "edtVrPIS", "PIS"},
                  {&edtVrII, "edtVrII", "II"},                  {&edtVrNF, "edtVrNF", "Valor NF"},
                  {&edtPesoBruto, "edtPesoBruto", "Peso Bruto"}, {&edtPesoLiq, "edtPesoLiq", "Peso Líq."}};
    int i = 0;
    for (const auto &t : totais) {
        *t.edit = campo(t.nome, tot, true);
        (*t.edit)->setAlignment(Qt::AlignRight);
        // Eight totals per line, each with its label above its field. "Desconto" has i = 9: 9 / 8
        // * 2 = 2 and 9 % 8 = 1, so the label goes to row 2, column 1 and the field to row 3,
        // column 1.
        gt->addWidget(new QLabel(QString::fromUtf8(t.rotulo), tot), (i / 8) * 2, i % 8);
        gt->addWidget(*t.edit, (i / 8) * 2 + 1, i % 8);
        ++i;
    }
    v->addWidget(tot);
    auto *linha = new QHBoxLayout;
    edtOBS = campo("edtOBS", w);
    wwdtpDataSaida = campoData("wwdtpDataSaida", w);
    linha->addWidget(new QLabel(u"Observação"_s, w));
    linha->addWidget(edtOBS, 1);
    linha->addWidget(new QLabel(u"Data de Saída"_s, w));
    linha->addWidget(wwdtpDataSaida);
    v->addLayout(linha);
    // Items, the invoice's header and the documents in process share the page's lower half.
    auto *abas = new QTabWidget(w);
    abas->setObjectName(u"pgcDevolucao"_s);
    modeloNF_ = new QStandardItemModel(this);
    modeloItens_ = new QStandardItemModel(this);
    wwdbgrdItens = grade("wwdbgrdItens", modeloItens_, abas);
    // These triggers only open an editor on items that are themselves editable, so which cells can
    // be changed is decided by each item's flags.
    wwdbgrdItens->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // A partial return's ticks and quantities are the draft's.
    connect(modeloItens_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *item) { itemAlterado(item); });
    abas->addTab(wwdbgrdItens, u"Itens"_s);
    abas->addTab(criaCabecalhoDevolucao(abas), u"Nota Fiscal de Devolução"_s);
    auto *grpNF = new QWidget(abas);
    grpNF->setObjectName(u"grpNF"_s);
    auto *gn = new QVBoxLayout(grpNF);
    wwdbgrdNF = grade("wwdbgrdNF", modeloNF_, grpNF);
    // QStandardItem is editable by default, so the list of documents in process is made read-only
    // at the view.
    wwdbgrdNF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gn->addWidget(wwdbgrdNF);
    abas->addTab(grpNF, u"Nota(s) em Processo"_s);
    v->addWidget(abas, 1);
    return w;
}

void TfrmDevolucaoNF::ligaPaginas()
{
    setLeaveHook(jvWizInicio, [this](Direction d) {
        if (d == Direction::Next)
            jvWizInicioNextButtonClick();
        return true;
    });
    // Back is allowed without checks and empties the search, so results of one kind are gone
    // before the start page can set another. Next goes ahead only if jvWizBuscaNFNextButtonClick
    // returns true.
    setLeaveHook(jvWizBuscaNF, [this](Direction d) {
        if (d == Direction::Back)
            FechaDataSets();
        return d != Direction::Next || jvWizBuscaNFNextButtonClick();
    });
    setEnterHook(jvWizDevolucao, [this](Direction) { mostraDevolucao(); });
    setLeaveHook(jvWizDevolucao, [this](Direction d) {
        if (d == Direction::Back) {
            // Branch and emission dates are left as they were, so the user returns to a search
            // page that keeps those two filters. clear() does not emit editingFinished, so the
            // exit handlers do not run.
            for (QLineEdit *e : {edtNumNota, edtCodCliNF, edtNomeFantasia, edtSerieNF, edtCodProd,
                                 edtDescProd})
                e->clear();
            FechaDataSets();
            // Back clears the financial integration's choice.
            rdgTipoIntFinan->setExclusive(false);
            for (QAbstractButton *b : rdgTipoIntFinan->buttons())
                b->setChecked(false);
            rdgTipoIntFinan->setExclusive(true);
            return true;
        }
        // A false result keeps the user on the page. Once this has succeeded there is no way back
        // here, since the effectuation step refuses Back.
        return jvWizDevolucaoNextButtonClick();
    });
    setEnterHook(jvWizEfetivar, [this](Direction) { jvWizEfetivarEnterPage(); });
    // A return written is no longer edited in the wizard.
    setLeaveHook(jvWizEfetivar, [this](Direction d) {
        if (d == Direction::Back)
            return false;
        jvWizEfetivarExitPage();
        return true;
    });
    setEnterHook(jvWizFim, [this](Direction) { jvWizFimPage(); });
}

void TfrmDevolucaoNF::AtribuicoesIniciais()
{
    setStepSubtitle(jvWizInicio,
                    app::RetornaSaudacao(usuario().name, db_) +
                        u", seja bem vindo(a) ao Assistente de Notas Fiscais de Devolução!"_s);
    // The company's branches (not only the ones the user sees).
    dblckFilial->clear();
    // The blank first entry carries 0, which stands for no branch chosen.
    dblckFilial->addItem(QString(), 0);
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {company_});
    // The code is padded to three digits for display and kept as a number in the item data. Branch
    // 7 named MATRIZ reads "007-MATRIZ"; a code of 1234 is not cut and stays "1234-".
    while (q.next())
        dblckFilial->addItem(QString::number(q.value(0).toInt()).rightJustified(3, u'0') + u"-"_s +
                                 q.value(1).toString().trimmed(),
                             q.value(0).toInt());
    // Selecting buttons in code emits no idClicked, so the coupon controls are brought in line by
    // the explicit call at the end.
    tipoNota->button(0)->setChecked(true);
    tipoDevolucao->button(0)->setChecked(true);
    wrdgrpTipoNotaChange();
}

void TfrmDevolucaoNF::wrdgrpTipoNotaChange()
{
    // Id 2 is the coupon option of criaInicio. For the other kinds the emission types stay hidden
    // and the registers are not queried.
    const bool cupom = tipoNota->checkedId() == 2;
    lbl7->setVisible(cupom);
    wrdgrpTipoCupom->setVisible(cupom);
    if (!cupom)
        return;
    // Only the emission types of the company's active registers; the choice keeps its index.
    for (QAbstractButton *b : tipoCupom->buttons())
        b->setVisible(false);
    QSqlQuery q = db_.exec(u"SELECT DISTINCT TIPO_EMISSAO FROM PV_CAIXAS WHERE COD_EMP = ?"
                           " AND ATIVO = 'S'"_s,
                           {company_});
    // TIPO_EMISSAO is used as a button id: 0 shows ECF, 1 SAT and 2 NFC-e. A value without a
    // button gives a null pointer and is skipped.
    while (q.next())
        if (QAbstractButton *b = tipoCupom->button(q.value(0).toInt()))
            b->setVisible(true);
}

void TfrmDevolucaoNF::jvWizInicioNextButtonClick()
{
    // The ids are cast straight to the enums, so the order of the radio texts and the enum values
    // must stay the same.
    draft_.tipo = TipoNotaDevolucao(tipoNota->checkedId());
    // checkedId() is -1 when nothing is checked; qMax turns that into 0, the first emission type.
    draft_.tipoCupom = TipoCupomDevolucao(qMax(0, tipoCupom->checkedId()));
    draft_.parcial = tipoDevolucao->checkedId() == 1;
    lblFornecedor->setText(draft_.tipo == TipoNotaDevolucao::Entrada ? u"Fornecedor"_s
                                                                     : u"Cliente"_s);
    lblNumNota->setText(draft_.cupom() ? u"Número do Cupom"_s : u"Número da Nota"_s);
    lbl1Serie->setText(draft_.cupom() ? u"Código Caixa"_s : u"Série"_s);
    // The visible grid must be the one gradeResultado returns for the same kind, or searches would
    // fill a hidden grid.
    wwdbgrdNotaFiscalCli->setVisible(draft_.tipo == TipoNotaDevolucao::Emitida);
    wwdbgrdNotaFiscalForn->setVisible(draft_.tipo == TipoNotaDevolucao::Entrada);
    wwdbgrdCupom->setVisible(draft_.cupom());
    // Each Next from the start page sets the period to today again, replacing dates typed on an
    // earlier visit.
    wwdtpDataEmissaoIni->setDate(QDate::currentDate());
    wwdtpDataEmissaoFim->setDate(QDate::currentDate());
    setStepSubtitle(jvWizBuscaNF, draft_.parcial
                                      ? u"Escolha a(s) Nota(s) referência para Devolução PARCIAL"_s
                                      : u"Escolha a(s) Nota(s) referência para Devolução TOTAL"_s);
}

QTableView *TfrmDevolucaoNF::gradeResultado() const
{
    return draft_.tipo == TipoNotaDevolucao::Emitida   ? wwdbgrdNotaFiscalCli
           : draft_.tipo == TipoNotaDevolucao::Entrada ? wwdbgrdNotaFiscalForn
                                                       : wwdbgrdCupom;
}

ui::ExpandableRows *TfrmDevolucaoNF::previa(TipoNotaDevolucao tipo) const
{
    return tipo == TipoNotaDevolucao::Emitida   ? previaCli_
           : tipo == TipoNotaDevolucao::Entrada ? previaForn_
                                                : previaCupom_;
}

// The marks of the two group boxes are removed one by one, then those of the search step as a
// whole.
void TfrmDevolucaoNF::limpaMarcas()
{
    for (QWidget *w : {static_cast<QWidget *>(grpEmissao), static_cast<QWidget *>(grpNotaFiscal)})
        setMandatory(w, false);
    clearMandatoryMarks(jvWizBuscaNF);
}

void TfrmDevolucaoNF::FechaDataSets()
{
    // The draft goes first because mostraResultado redraws from draft_.documentos; in the opposite
    // order the old rows would come back.
    draft_.limpa();
    mostraResultado();
    edtNumNota->clear();
    edtSerieNF->clear();
}

// Redraws the current kind's grid from the draft, one row per document in list order, which is
// what the tick handler and the previews count on. Without documents only the headers remain.
void TfrmDevolucaoNF::mostraResultado()
{
    // The grid must hold the plain QStandardItemModel. With a proxy model in between, this cast
    // would give null.
    auto *m = qobject_cast<QStandardItemModel *>(gradeResultado()->model());
    const QList<Coluna> &colunas = colunasDe(draft_.tipo);
    // Raised before the rows are touched and lowered after the last one, so that no change made
    // here is taken for a user's tick.
    preenchendo_ = true;
    m->setRowCount(0);
    for (const DocumentoDevolucao &d : draft_.documentos) {
        QList<QStandardItem *> linha;
        for (const Coluna &c : colunas) {
            auto *it = new QStandardItem;
            // Blocks typing only. Being checkable is a separate flag, so the tick box still
            // answers to clicks.
            it->setEditable(false);
            const QString campo = QString::fromLatin1(c.campo);
            if (campo == u"SELECIONAR"_s) {
                it->setCheckable(true);
                it->setCheckState(d.selecionado ? Qt::Checked : Qt::Unchecked);
            } else if (!campo.isEmpty()) {
                it->setText(texto(d.campo(campo), c.casas));
                if (c.casas >= 0)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            linha << it;
        }
        m->appendRow(linha);
    }
    preenchendo_ = false;
    gradeResultado()->resizeColumnsToContents();
    // resizeColumnsToContents also resizes the expander column, so its fixed width is restored
    // afterwards.
    gradeResultado()->setColumnWidth(0, 24);
}

// Queries the items of one document and returns them as a read-only grid, or null when the row has
// no document. The grid has no parent, so whoever calls the factory must own it. A document
// without items gives headers only.
QWidget *TfrmDevolucaoNF::criaPrevia(int row)
{
    if (row < 0 || row >= draft_.documentos.size())
        return nullptr;
    const db::RowSet rows = ItensDocumentoDevolucao(db_, draft_, draft_.documentos[row]);
    auto *m = new QStandardItemModel(int(rows.size()), 8);
    m->setHorizontalHeaderLabels({u"Produto"_s, u"Descrição"_s, u"Unid."_s, u"Vr. Unitário"_s,
                                  u"Fator"_s, u"Unid. Fator"_s, u"Padrão Encx."_s, u"PE Unid."_s});
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 8; ++c) {
            // Unit price, factor and standard pack are shown with two decimals and aligned right.
            // The columns are read by position, so the query must return at least eight, in the
            // order of the headers above.
            const bool numero = c == 3 || c == 4 || c == 6;
            auto *it = new QStandardItem(texto(rows.rows[r][c], numero ? 2 : -1));
            if (numero)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m->setItem(r, c, it);
        }
    auto *g = new QTableView;
    g->setObjectName(u"wwdbgrdItensDevol"_s);
    g->setModel(m);
    // setModel does not take ownership; as a child of the view, the model is deleted together with
    // its preview.
    m->setParent(g);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->resizeColumnsToContents();
    return g;
}

bool TfrmDevolucaoNF::confirmaFechar()
{
    // On the end step, or once the window itself is closing, the answer is yes without a question.
    if (fechando_ || currentId() == jvWizFim)
        return true;
    return ConfirmacaoSistema(
        usuario().name + u", deseja encerrar o Assistente de Notas de Devolução?"_s, u"N"_s);
}

// "Fechar" asks first (onCancel); closing the window itself does not.
void TfrmDevolucaoNF::closeEvent(QCloseEvent *event)
{
    // Set before the base class is called: QDialog handles a close through reject(), and
    // confirmaFechar must already answer true if it is reached from there.
    fechando_ = true;
    // Runs whatever step is current, so it must also cope with an effectuation step that was not
    // entered or was already left.
    jvWizEfetivarExitPage();
    FechaDataSets();
    ui::Wizard::closeEvent(event);
}

void TfrmDevolucaoNF::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // Same help as the "Ajuda" button. The key is used up here and not passed on to the
        // wizard.
        TfrmTemplateAjuda::ShowHelp(this);
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

void registerDevolucaoNFWindow()
{
    registerFormClass(u"TfrmDevolucaoNF"_s,
                      ui::fabricaInstanciaUnica(u"TfrmDevolucaoNF"_s, []() -> QWidget * {
                          // Connection and company are read when the window is created, not at
                          // registration, so a company chosen later is the one used. The window
                          // has no parent and is freed by its delete-on-close attribute.
                          return new TfrmDevolucaoNF(db::TRyApplicationContext::ADOConnection(),
                                                     db::currentCompany());
                      }));
}

} // namespace tarvo::invoicing
