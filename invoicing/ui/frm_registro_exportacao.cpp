/*
 * Lists the export declarations of the current company and edits one of them in memory. The record
 * being edited is atual: a header map, a list of fiscal documents and a list of indirect-export
 * notes tied to a document by COD_EXP_DOC. The dataset feeds the list, and its Insert or Edit
 * state serves as the switch for editing, while the data itself is written from atual by
 * GravaDeclaracaoExportacao. After a save or a deletion voltaLista cancels the dataset's own edit,
 * runs the search again and reloads atual. docEmEdicao_ and indEmEdicao_ tell which document or
 * note is open: -2 none, -1 a new one, 0 or more its index.
 */
#include "invoicing/ui/frm_registro_exportacao.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ui/nota_digitada_dialogos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Stands for "no date". A QDateEdit has to hold some date, so the blank state needs a value of its
// own, and 1 January 1900 can therefore not be entered as a real date.
const QDate kDataVaziaExportacao(1900, 1, 1);

// Qt shows the special text in place of the date while the field is at its minimum, so setting
// minimum and date to the same day makes the field look blank. The text is a space because Qt
// takes an empty special text as having none.
QDateEdit *campoDataExportacao(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    d->setMinimumDate(kDataVaziaExportacao);
    d->setSpecialValueText(u" "_s);
    d->setDate(kDataVaziaExportacao);
    return d;
}

// The way back from the field: the blank day becomes a null QVariant, so 01/01/1900 does not reach
// the stored data. Other days pass unchanged.
QVariant dataDeExportacao(const QDateEdit *d)
{
    return d->date() == kDataVaziaExportacao ? QVariant() : QVariant(d->date());
}

// A null or unreadable value shows as blank, which dataDeExportacao turns into null again, so
// showing and reading a declaration keeps its missing dates missing.
void mostraDataExportacao(QDateEdit *d, const QVariant &v)
{
    const QDate data = db::toDate(v);
    d->setDate(data.isValid() ? data : kDataVaziaExportacao);
}

// The maximum length also cuts text set by the program, not just typed text. The digits pattern
// accepts an empty field, so a mandatory value has to be checked elsewhere.
QLineEdit *campoTextoExportacao(QWidget *pai, const char *nome, int tamanho, bool digitos = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (digitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    return e;
}

QPushButton *botaoExportacao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// A code, its search button and the description it finds, on one line of the form.
QWidget *linhaCodigoPesquisa(QWidget *pai, QWidget *codigo, QWidget *pesquisa, QWidget *descricao)
{
    auto *linha = new QWidget(pai);
    auto *caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    // The three widgets were created under the group box; from here the line widget owns them and
    // they are shown, hidden and destroyed with it.
    for (QWidget *w : {codigo, pesquisa, descricao})
        w->setParent(linha);
    caixa->addWidget(codigo);
    caixa->addWidget(pesquisa);
    caixa->addWidget(descricao, 1);
    return linha;
}

// The second half of each pair is what gets stored, and its type matters to
// selecionaDadoExportacao: some lists are keyed by integers, others by text codes.
QComboBox *listaExportacao(QWidget *pai, const char *nome,
                           std::initializer_list<std::pair<QString, QVariant>> itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    for (const auto &i : itens)
        c->addItem(i.first, i.second);
    return c;
}

// Tries the trimmed text first, so a padded "01 " finds the item keyed "01". Lists keyed by
// integers are matched by the second search, which uses the value as it came: 1 finds the item
// holding 1. A value found by neither leaves the combo without a choice.
void selecionaDadoExportacao(QComboBox *c, const QVariant &v)
{
    const int i = c->findData(v.toString().trimmed());
    c->setCurrentIndex(i >= 0 ? i : c->findData(v));
}

QTableWidget *gradeExportacao(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// The table takes ownership of the item and deletes the one it replaces, so cells can be filled
// again on every redraw.
void celulaExportacao(QTableWidget *g, int r, int c, const QString &texto, bool direita = false)
{
    auto *item = new QTableWidgetItem(texto);
    if (direita)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, item);
}

// Null and invalid dates give an empty cell; 5 March 2024 gives "05/03/2024".
QString textoDataExportacao(const QVariant &v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

QString textoDataHoraExportacao(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm"_s) : QString();
}

} // namespace

TfrmRegistroExportacao::TfrmRegistroExportacao(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsExportacao(&db)
{
    setObjectName(u"frmRegistroExportacao"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Nº Declaração"_s);
    rdbOpc2->setText(u"Data Declaração"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtTxtPesquisa));
    // Prepares the full list of the company without opening it; PesquisaRegistroExportacao puts
    // its own statement and parameters in place before opening.
    adodtsExportacao.setSql(u"SELECT * FROM NF_EXPORTACAO WHERE COD_EMP = ? ORDER BY NUMERO_DE"_s);
    adodtsExportacao.setParams({db::currentCompany()});
    setDataset(&adodtsExportacao);
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"NUMERO_DE"_s, u"Nº Declaração"_s},
                         {u"DATA_DE"_s, u"Data Declaração"_s},
                         {u"IND_DOC"_s, u"Tipo de Documento"_s},
                         {u"TIPO_EXPORTACAO"_s, u"Tipo Exportação"_s},
                         {u"NUM_REGISTRO"_s, u"Nº Registro"_s},
                         {u"DATA_RE"_s, u"Data Registro"_s},
                         {u"NUM_CHC_EMB"_s, u"Nº Conhecimento Embarque"_s},
                         {u"DATA_CHC_EMB"_s, u"Data Conhecimento Embarque"_s},
                         {u"TIPO_CHC_EMB"_s, u"Tipo Conhecimento Embarque"_s},
                         {u"DATA_AVB"_s, u"Data Averbação"_s},
                         {u"CODIGO_PAIS"_s, u"Código País Siscomex"_s},
                         {u"USUARIO_CAD"_s, u"Usuário Cad."_s},
                         {u"DATAHORA_CAD"_s, u"Data/Hora Cad."_s},
                         {u"USUARIO_ALT"_s, u"Usuário Alt."_s},
                         {u"DATAHORA_ALT"_s, u"Data/Hora Alt."_s},
                         {u"USUARIO_SPED"_s, u"Usuário SPED"_s},
                         {u"DATAHORA_SPED"_s, u"Data/Hora SPED"_s}});
    // The widgets have to exist before the connections further down, which use the buttons and
    // grids created by these builders.
    montaPesquisaDatas();
    auto *area = new QScrollArea(tbsDetalhe);
    area->setObjectName(u"scrRegistro"_s);
    area->setWidgetResizable(true);
    auto *conteudo = new QWidget(area);
    auto *coluna = new QVBoxLayout(conteudo);
    coluna->addWidget(montaDeclaracao(conteudo));
    coluna->addWidget(montaDocumentos(conteudo));
    coluna->addWidget(montaIndiretas(conteudo));
    area->setWidget(conteudo);
    (new QVBoxLayout(tbsDetalhe))->addWidget(area);

    rebindAction(actNovo, &TfrmRegistroExportacao::actNovoExecute);
    rebindAction(actAlterar, &TfrmRegistroExportacao::actAlterarExecute);
    rebindAction(actSalvar, &TfrmRegistroExportacao::actSalvarExecute);
    rebindAction(actExcluir, &TfrmRegistroExportacao::actExcluirExecute);
    // The new handler calls ckbTodosRegistrosClick itself, so the connections this signal already
    // had to the window are dropped first; otherwise a click could run that step twice. The search
    // follows it and uses the new state of the box.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaRegistroExportacao(ckbTodosRegistros->isChecked());
        });
    });
    // Browsing, every change of page shows the stored declaration again: changes not saved go.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // The test keeps a page change during an insert or edit from reloading atual, which would
        // throw away the documents and notes added so far.
        ui::guarded([this] {
            if (!editando())
                carregaAtual();
        });
    });
    // Connects a button to a member function through ui::guarded, so the handlers of both groups
    // share one way of running and a new button needs one more call here.
    const auto liga = [this](QPushButton *b, void (TfrmRegistroExportacao::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(cxbtnAdicionarDoc, &TfrmRegistroExportacao::cxbtnAdicionarDocClick);
    liga(cxbtnSalvarDoc, &TfrmRegistroExportacao::cxbtnSalvarDocClick);
    liga(cxbtnCancelarDoc, &TfrmRegistroExportacao::cxbtnCancelarDocClick);
    liga(cxbtnRemoverDoc, &TfrmRegistroExportacao::cxbtnRemoverDocClick);
    liga(cxbtnPesqNF, &TfrmRegistroExportacao::cxbtnPesqNFClick);
    liga(cxbtnAdicionarExpInd, &TfrmRegistroExportacao::cxbtnAdicionarExpIndClick);
    liga(cxbtnSalvarExpInd, &TfrmRegistroExportacao::cxbtnSalvarExpIndClick);
    liga(cxbtnRemoverExpInd, &TfrmRegistroExportacao::cxbtnRemoverExpIndClick);
    // The lower grid depends on the row of the upper one, so each move between documents rebuilds
    // the list of indirect notes.
    connect(grdDocumentos, &QTableWidget::currentCellChanged, this,
            [this] { ui::guarded([this] { mostraIndiretas(); }); });
    montaAuditoria();
    ligaGrupos();
}

// Members of this class are destroyed before the base class and its child widgets. The grid would
// otherwise outlive adodtsExportacao while still attached to a model that reads from it.
TfrmRegistroExportacao::~TfrmRegistroExportacao()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmRegistroExportacao::Caption()
{
    return u":: Registro de Exportação ::"_s;
}

void TfrmRegistroExportacao::montaPesquisaDatas()
{
    dtDataIni = campoDataExportacao(pnlPesquisa, "dtDataIni");
    dtDataFim = campoDataExportacao(pnlPesquisa, "dtDataFim");
    auto *ate = new QLabel(u"à"_s, pnlPesquisa);
    lblAte_ = ate;
    cxbtnPesq = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    cxbtnPesq->setObjectName(u"cxbtnPesq"_s);
    // The date fields go at the end of the base window's search panel. With another kind of layout
    // they would remain children of the panel but get no place in it.
    if (auto *l = qobject_cast<QBoxLayout *>(pnlPesquisa->layout()))
        for (QWidget *w : std::initializer_list<QWidget *>{dtDataIni, ate, dtDataFim, cxbtnPesq})
            l->addWidget(w);
    connect(cxbtnPesq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaRegistroExportacao(false); }); });
    // toggled fires for the button that goes off as well as for the one that comes on; testing
    // marcado makes one change of option adjust the filter once.
    for (QRadioButton *r : {rdbOpc1, rdbOpc2})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                AjustaFiltroPesquisa();
        });
    // The number option was checked before these connections were made, so no signal will arrive
    // for it and the first state is set by hand.
    AjustaFiltroPesquisa();
}

// Shows either the number field or the two dates with their button. Each switch to dates sets both
// ends to today, so the period starts as a single day and earlier dates are not kept.
void TfrmRegistroExportacao::AjustaFiltroPesquisa()
{
    const bool porData = rdbOpc2->isChecked();
    edtTxtPesquisa->setVisible(!porData);
    for (QWidget *w : std::initializer_list<QWidget *>{dtDataIni, lblAte_, dtDataFim, cxbtnPesq})
        w->setVisible(porData);
    if (porData) {
        dtDataIni->setDate(QDate::currentDate());
        dtDataFim->setDate(QDate::currentDate());
    }
}

QWidget *TfrmRegistroExportacao::montaDeclaracao(QWidget *pai)
{
    auto *g = new QGroupBox(u"Exportação - SPED Reg 1100"_s, pai);
    auto *l = new QGridLayout(g);
    dblckFilial = listaExportacao(g, "dblckFilial", {});
    QSqlQuery q = adodtsExportacao.database()->exec(
        u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
        {db::currentCompany()});
    // Branch 7 named "MATRIZ" is shown as "007-MATRIZ" and stored as the integer 7. The name is
    // inserted by the last arg call, so a percent sign inside it is not taken for a placeholder.
    while (q.next())
        dblckFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                                 .arg(q.value(1).toString().trimmed()),
                             q.value(0).toInt());
    dbedtNumeroDE = campoTextoExportacao(g, "dbedtNumeroDE", 11, true);
    dbdtDataDE = campoDataExportacao(g, "dbdtDataDE");
    wwdbcbbIndDoc = listaExportacao(
        g, "wwdbcbbIndDoc",
        {{u"Declaração de Exportação"_s, 0}, {u"Declaração Simplificada de Exportação"_s, 1}});
    wwdbcbbTipoExportacao = listaExportacao(
        g, "wwdbcbbTipoExportacao", {{u"Exportação Direta"_s, 0}, {u"Exportação Indireta"_s, 1}});
    dbedtNumRegistro = campoTextoExportacao(g, "dbedtNumRegistro", 12, true);
    dbdtDataRE = campoDataExportacao(g, "dbdtDataRE");
    dbedtNumChcEmb = campoTextoExportacao(g, "dbedtNumChcEmb", 18);
    wwdbcbbTipoChcEmb = listaExportacao(g, "wwdbcbbTipoChcEmb", {});
    // The first column is stored and the second is just shown with it. The codes have gaps (05 and
    // 15 are absent, and 20 is followed by 91), so the code travels as item data and the position
    // in the combo must not be used for it. Descriptions are read as UTF-8 because one has an
    // accented letter.
    const char *tipos[][2] = {
        {"01", "AWB"},           {"02", "MAWB"},         {"03", "HAWB"},
        {"04", "COMAT"},         {"06", "R. EXPRESSAS"}, {"07", "ETIQ. REXPRESSAS"},
        {"08", "HR. EXPRESSAS"}, {"09", "AV7"},          {"10", "BL"},
        {"11", "MBL"},           {"12", "HBL"},          {"13", "CRT"},
        {"14", "DSIC"},          {"16", "COMAT BL"},     {"17", "RWB"},
        {"18", "HRWB"},          {"19", "TIF/DTA"},      {"20", "CP2"},
        {"91", "NÂO IATA"},      {"92", "MNAO IATA"},    {"93", "HNAO IATA"},
        {"99", "OUTROS"}};
    for (const auto &t : tipos)
        wwdbcbbTipoChcEmb->addItem(QString::fromLatin1(t[0]) + u" - "_s + QString::fromUtf8(t[1]),
                                   QString::fromLatin1(t[0]));
    dbdtDataChcEmb = campoDataExportacao(g, "dbdtDataChcEmb");
    dbdtDataAvb = campoDataExportacao(g, "dbdtDataAvb");
    // No country register is kept yet: the Siscomex code is typed.
    dbedtCodigoPais = campoTextoExportacao(g, "dbedtCodigoPais", 3, true);
    const struct {
        const char *rotulo;
        QWidget *campo;
    } campos[] = {{"Filial", dblckFilial},
                  {"Número da declaração", dbedtNumeroDE},
                  {"Data da declaração", dbdtDataDE},
                  {"Tipo de documento", wwdbcbbIndDoc},
                  {"Tipo de Exportação", wwdbcbbTipoExportacao},
                  {"Nº do registro de exportação", dbedtNumRegistro},
                  {"Data do registro de exportação", dbdtDataRE},
                  {"Nº do conhecimento de embarque", dbedtNumChcEmb},
                  {"Tipo de conhecimento de transporte", wwdbcbbTipoChcEmb},
                  {"Data do conhecimento de embarque", dbdtDataChcEmb},
                  {"Data da averbação", dbdtDataAvb},
                  {"País de destino", dbedtCodigoPais}};
    int i = 0;
    // Places two label and field pairs per grid row. For i = 5, the export register number, the
    // row is 2, the label goes to column 2 and the field to column 3. Adding or moving an entry in
    // the table shifts those after it.
    for (const auto &c : campos) {
        l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), g), i / 2, (i % 2) * 2);
        l->addWidget(c.campo, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    return g;
}

QWidget *TfrmRegistroExportacao::montaDocumentos(QWidget *pai)
{
    auto *g = new QGroupBox(u"Documento Fiscal de Exportação - SPED Reg 1105"_s, pai);
    auto *l = new QGridLayout(g);
    grdDocumentos =
        gradeExportacao(g, "grdDocumentos",
                        {u"Nota Fiscal"_s, u"Série"_s, u"Data"_s, u"Modelo"_s, u"Cód Produto"_s,
                         u"Chave NFe"_s, u"Usuário Cadastro"_s, u"Data/Hora Cadastro"_s,
                         u"Usuário Alteração"_s, u"Data/Hora Alteração"_s});
    // Nine digits keep the value within an int: 999999999 is below 2147483647, so the toInt() in
    // cxbtnSalvarDocClick cannot overflow.
    edtNumDoc = campoTextoExportacao(g, "edtNumDoc", 9, true);
    edtSerieDoc = campoTextoExportacao(g, "edtSerieDoc", 3);
    cbbModeloDoc = listaExportacao(
        g, "cbbModeloDoc",
        {{u"01 - Nota Fiscal"_s, u"01"_s}, {u"55 - Nota Fiscal Eletrônica"_s, u"55"_s}});
    edtChaveDoc = campoTextoExportacao(g, "edtChaveDoc", 44, true);
    dtDataDoc = campoDataExportacao(g, "dtDataDoc");
    edtCodProd = campoTextoExportacao(g, "edtCodProd", 9, true);
    const auto botao = [g](const char *nome, const QString &texto) {
        return botaoExportacao(g, nome, texto);
    };
    cxbtnAdicionarDoc = botao("cxbtnAdicionarDoc", u"Adicionar"_s);
    cxbtnSalvarDoc = botao("cxbtnSalvarDoc", u"Salvar"_s);
    cxbtnCancelarDoc = botao("cxbtnCancelarDoc", u"Cancelar"_s);
    cxbtnRemoverDoc = botao("cxbtnRemoverDoc", u"Remover"_s);
    cxbtnPesqNF = botao("cxbtnPesqNF", u"Pesquisar NF emitida"_s);
    cxbtnEditarDoc = botao("cxbtnEditarDoc", u"Editar"_s);
    cxbtnPesqProd = botao("cxbtnPesqProd", u"..."_s);
    cxbtnPesqProd->setToolTip(u"Pesquisar produto"_s);
    // Display only: cxbtnSalvarDocClick stores the product code and leaves this description out.
    edtDescProd = campoTextoExportacao(g, "edtDescProd", 60);
    edtDescProd->setReadOnly(true);
    QWidget *produto = linhaCodigoPesquisa(g, edtCodProd, cxbtnPesqProd, edtDescProd);
    const struct {
        const char *rotulo;
        QWidget *campo;
    } campos[] = {{"Nota Fiscal", edtNumDoc}, {"Série", edtSerieDoc}, {"Modelo", cbbModeloDoc},
                  {"Data", dtDataDoc},        {"Produto", produto},   {"Chave NFe", edtChaveDoc}};
    int i = 0;
    // Three pairs per row: the product, i = 4, goes to row 1, with its label in column 2 and its
    // field in column 3. The six entries fill rows 0 and 1, while the buttons sit in row 2 and the
    // grid in row 3; a seventh entry would land on the buttons unless those rows move down.
    for (const auto &c : campos) {
        l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), g), i / 3, (i % 3) * 2);
        l->addWidget(c.campo, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cxbtnAdicionarDoc, cxbtnEditarDoc, cxbtnSalvarDoc, cxbtnCancelarDoc,
                           cxbtnRemoverDoc, cxbtnPesqNF})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes, 2, 0, 1, 6);
    l->addWidget(grdDocumentos, 3, 0, 1, 6);
    return g;
}

QWidget *TfrmRegistroExportacao::montaIndiretas(QWidget *pai)
{
    auto *g = new QGroupBox(u"Exportação Indireta - SPED Reg 1110"_s, pai);
    auto *l = new QGridLayout(g);
    grdExpIndireta =
        gradeExportacao(g, "grdExpIndireta",
                        {u"Nota Fiscal"_s, u"Série"_s, u"Data"_s, u"Modelo"_s, u"Cód Fornecedor"_s,
                         u"Quantidade"_s, u"Unid"_s, u"Número Memorando"_s, u"Chave NFe"_s});
    edtNumDocInd = campoTextoExportacao(g, "edtNumDocInd", 9, true);
    edtSerieInd = campoTextoExportacao(g, "edtSerieInd", 3);
    cbbModeloInd = listaExportacao(
        g, "cbbModeloInd",
        {{u"01 - Nota Fiscal"_s, u"01"_s}, {u"55 - Nota Fiscal Eletrônica"_s, u"55"_s}});
    edtChaveInd = campoTextoExportacao(g, "edtChaveInd", 44, true);
    dtDataInd = campoDataExportacao(g, "dtDataInd");
    edtCodForn = campoTextoExportacao(g, "edtCodForn", 9, true);
    // Unlike the document numbers, the quantity has no digits pattern, because it may carry
    // decimals; the text is converted when the note is saved.
    edtQtdInd = campoTextoExportacao(g, "edtQtdInd", 16);
    cbbUnidInd = listaExportacao(g, "cbbUnidInd", {});
    QSqlQuery unidades = adodtsExportacao.database()->exec(
        u"SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? ORDER BY COD_UNID"_s,
        {db::currentCompany()});
    while (unidades.next())
        cbbUnidInd->addItem(unidades.value(0).toString().trimmed(),
                            unidades.value(0).toString().trimmed());
    // Makes units outside the company's register possible. For that reason the save reads
    // currentText() and not currentData(), which belongs to a listed item.
    cbbUnidInd->setEditable(true);
    edtNumMemo = campoTextoExportacao(g, "edtNumMemo", 30, true);
    const auto botao = [g](const char *nome, const QString &texto) {
        return botaoExportacao(g, nome, texto);
    };
    cxbtnAdicionarExpInd = botao("cxbtnAdicionarExpInd", u"Adicionar"_s);
    cxbtnSalvarExpInd = botao("cxbtnSalvarExpInd", u"Salvar"_s);
    cxbtnRemoverExpInd = botao("cxbtnRemoverExpInd", u"Remover"_s);
    cxbtnEditarExpInd = botao("cxbtnEditarExpInd", u"Editar"_s);
    cxbtnCancelarExpInd = botao("cxbtnCancelarExpInd", u"Cancelar"_s);
    cxbtnPesqForn = botao("cxbtnPesqForn", u"..."_s);
    cxbtnPesqForn->setToolTip(u"Pesquisar fornecedor"_s);
    edtNomeForn = campoTextoExportacao(g, "edtNomeForn", 60);
    edtNomeForn->setReadOnly(true);
    QWidget *fornecedor = linhaCodigoPesquisa(g, edtCodForn, cxbtnPesqForn, edtNomeForn);
    const struct {
        const char *rotulo;
        QWidget *campo;
    } campos[] = {
        {"Nota Fiscal", edtNumDocInd}, {"Série", edtSerieInd},     {"Modelo", cbbModeloInd},
        {"Data", dtDataInd},           {"Fornecedor", fornecedor}, {"Quantidade", edtQtdInd},
        {"Unidade", cbbUnidInd},       {"Memorando", edtNumMemo},  {"Chave NFe", edtChaveInd}};
    int i = 0;
    // Same arrangement as in montaDocumentos, but nine entries fill rows 0 to 2, so the buttons
    // start at row 3 and the grid at row 4. A tenth entry, i = 9, would fall on the buttons' row.
    for (const auto &c : campos) {
        l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), g), i / 3, (i % 3) * 2);
        l->addWidget(c.campo, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cxbtnAdicionarExpInd, cxbtnEditarExpInd, cxbtnSalvarExpInd,
                           cxbtnCancelarExpInd, cxbtnRemoverExpInd})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes, 3, 0, 1, 6);
    l->addWidget(grdExpIndireta, 4, 0, 1, 6);
    return g;
}

// The search has to open the dataset before carregaAtual, which takes the declaration to show from
// the dataset's current row.
void TfrmRegistroExportacao::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 22);
    TfrmTempManut::FormShow();
    PesquisaRegistroExportacao(false);
    carregaAtual();
}

void TfrmRegistroExportacao::PesquisaRegistroExportacao(bool todos)
{
    QString sql = u"SELECT * FROM NF_EXPORTACAO WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool porData = !todos && rdbOpc2->isChecked();
    if (porData) {
        // Both days are part of the period.
        sql += u" AND DATA_DE >= ? AND DATA_DE <= ?"_s;
        params << dtDataIni->date() << dtDataFim->date();
    } else if (!todos && !texto.isEmpty()) {
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND NUMERO_DE"_s + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND NUMERO_DE = ?"_s;
            params << texto;
        }
    }
    // The dataset is closed before its statement and parameters change, and opening it runs the
    // new query. Results of a period search are ordered by date, the others by number.
    adodtsExportacao.Close();
    adodtsExportacao.setSql(sql + (porData ? u" ORDER BY DATA_DE"_s : u" ORDER BY NUMERO_DE"_s));
    adodtsExportacao.setParams(params);
    adodtsExportacao.Open();
}

// The one test for edit mode in this window. The handlers that change atual check it first, so a
// call made while browsing has no effect.
bool TfrmRegistroExportacao::editando() const
{
    const db::DatasetState s = adodtsExportacao.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// Name of the user logged in now, handed to the functions that save documents, notes and the
// declaration.
QString TfrmRegistroExportacao::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// Starts from a blank declaration without a date, so an empty list, or a row whose record can no
// longer be loaded, shows an empty form and not the previous declaration. Whatever was in atual is
// lost, and any open document or note edit is closed with it.
void TfrmRegistroExportacao::carregaAtual()
{
    atual = NovaDeclaracaoExportacao(db::currentCompany(), QDate());
    if (adodtsExportacao.Active() && !adodtsExportacao.IsEmpty())
        if (std::optional<DeclaracaoExportacao> d = CarregaDeclaracaoExportacao(
                *adodtsExportacao.database(), db::currentCompany(),
                adodtsExportacao.FieldByName(u"COD_EXPORTACAO"_s).Value().toInt()))
            atual = *d;
    docEmEdicao_ = -2;
    indEmEdicao_ = -2;
    mostraDeclaracao();
}

// Copies atual into the form, the reverse of leDeclaracao; a header field added to one needs its
// counterpart in the other under the same key. Documents are shown after the header, and the
// groups are enabled last, from the edit state.
void TfrmRegistroExportacao::mostraDeclaracao()
{
    const QVariantMap &c = atual.cabecalho;
    selecionaDadoExportacao(dblckFilial, c.value(u"COD_DIV"_s));
    dbedtNumeroDE->setText(c.value(u"NUMERO_DE"_s).toString().trimmed());
    mostraDataExportacao(dbdtDataDE, c.value(u"DATA_DE"_s));
    selecionaDadoExportacao(wwdbcbbIndDoc, c.value(u"IND_DOC"_s));
    selecionaDadoExportacao(wwdbcbbTipoExportacao, c.value(u"TIPO_EXPORTACAO"_s));
    dbedtNumRegistro->setText(c.value(u"NUM_REGISTRO"_s).toString().trimmed());
    mostraDataExportacao(dbdtDataRE, c.value(u"DATA_RE"_s));
    dbedtNumChcEmb->setText(c.value(u"NUM_CHC_EMB"_s).toString().trimmed());
    selecionaDadoExportacao(wwdbcbbTipoChcEmb, c.value(u"TIPO_CHC_EMB"_s));
    mostraDataExportacao(dbdtDataChcEmb, c.value(u"DATA_CHC_EMB"_s));
    mostraDataExportacao(dbdtDataAvb, c.value(u"DATA_AVB"_s));
    dbedtCodigoPais->setText(c.value(u"CODIGO_PAIS"_s).toString().trimmed());
    mostraAuditoria();
    mostraDocumentos();
    habilitaGrupos();
}

// Reads just the header, since documents and notes go into atual when their own save buttons are
// used. The numbers stay text, so "00123" keeps its leading zeros. A blank date becomes null, and
// a combo without a choice gives an invalid QVariant.
void TfrmRegistroExportacao::leDeclaracao()
{
    QVariantMap &c = atual.cabecalho;
    c[u"COD_DIV"_s] = dblckFilial->currentData();
    c[u"NUMERO_DE"_s] = dbedtNumeroDE->text().trimmed();
    c[u"DATA_DE"_s] = dataDeExportacao(dbdtDataDE);
    c[u"IND_DOC"_s] = wwdbcbbIndDoc->currentData();
    c[u"TIPO_EXPORTACAO"_s] = wwdbcbbTipoExportacao->currentData();
    c[u"NUM_REGISTRO"_s] = dbedtNumRegistro->text().trimmed();
    c[u"DATA_RE"_s] = dataDeExportacao(dbdtDataRE);
    c[u"NUM_CHC_EMB"_s] = dbedtNumChcEmb->text().trimmed();
    c[u"TIPO_CHC_EMB"_s] = wwdbcbbTipoChcEmb->currentData();
    c[u"DATA_CHC_EMB"_s] = dataDeExportacao(dbdtDataChcEmb);
    c[u"DATA_AVB"_s] = dataDeExportacao(dbdtDataAvb);
    c[u"CODIGO_PAIS"_s] = dbedtCodigoPais->text().trimmed();
}

void TfrmRegistroExportacao::mostraDocumentos()
{
    // Row r shows atual.documentos[r]. documentoSelecionado and cxbtnRemoverDocClick use the row
    // as that index, so the grid must not be sorted or filtered on its own.
    grdDocumentos->setRowCount(int(atual.documentos.size()));
    for (int r = 0; r < int(atual.documentos.size()); ++r) {
        const QVariantMap &d = atual.documentos[std::size_t(r)];
        celulaExportacao(grdDocumentos, r, 0, d.value(u"NUM_DOC"_s).toString(), true);
        celulaExportacao(grdDocumentos, r, 1, d.value(u"SERIE"_s).toString());
        celulaExportacao(grdDocumentos, r, 2, textoDataExportacao(d.value(u"DATA"_s)));
        celulaExportacao(grdDocumentos, r, 3, d.value(u"MODELO"_s).toString());
        celulaExportacao(grdDocumentos, r, 4, d.value(u"COD_PROD"_s).toString(), true);
        celulaExportacao(grdDocumentos, r, 5, d.value(u"CHAVE_NFE"_s).toString());
        celulaExportacao(grdDocumentos, r, 6, d.value(u"USUARIO_CAD"_s).toString());
        celulaExportacao(grdDocumentos, r, 7, textoDataHoraExportacao(d.value(u"DATAHORA_CAD"_s)));
        celulaExportacao(grdDocumentos, r, 8, d.value(u"USUARIO_ALT"_s).toString());
        celulaExportacao(grdDocumentos, r, 9, textoDataHoraExportacao(d.value(u"DATAHORA_ALT"_s)));
    }
    // The first document is selected after each redraw, whichever was selected before.
    if (!atual.documentos.empty())
        grdDocumentos->setCurrentCell(0, 0);
    // Called directly because setCurrentCell raises no signal when the current cell was already
    // the first one, and an empty grid has no cell to select; the lower grid would then keep old
    // notes.
    mostraIndiretas();
}

// Returns the document's COD_EXP_DOC, not its row. 0 means that no document is selected, and the
// callers that add or save notes refuse anything not above 0.
int TfrmRegistroExportacao::documentoSelecionado() const
{
    const int r = grdDocumentos->currentRow();
    return r >= 0 && r < int(atual.documentos.size())
               ? atual.documentos[std::size_t(r)].value(u"COD_EXP_DOC"_s).toInt()
               : 0;
}

void TfrmRegistroExportacao::mostraIndiretas()
{
    const int doc = documentoSelecionado();
    grdExpIndireta->setRowCount(0);
    // atual.indiretas holds the notes of every document in one list, and just those of the
    // selected one are shown. A row in this grid is therefore not an index into the list;
    // cxbtnRemoverExpIndClick has to count its way to the entry.
    for (const QVariantMap &n : atual.indiretas) {
        if (n.value(u"COD_EXP_DOC"_s).toInt() != doc)
            continue;
        const int r = grdExpIndireta->rowCount();
        grdExpIndireta->insertRow(r);
        celulaExportacao(grdExpIndireta, r, 0, n.value(u"NUM_DOC"_s).toString(), true);
        celulaExportacao(grdExpIndireta, r, 1, n.value(u"SERIE"_s).toString());
        celulaExportacao(grdExpIndireta, r, 2, textoDataExportacao(n.value(u"DATA_DOC"_s)));
        celulaExportacao(grdExpIndireta, r, 3, n.value(u"MODELO"_s).toString());
        celulaExportacao(grdExpIndireta, r, 4, n.value(u"COD_FORN"_s).toString(), true);
        celulaExportacao(grdExpIndireta, r, 5,
                         formatFloat(u"#,0.000"_s, n.value(u"QTD"_s).toDouble()), true);
        celulaExportacao(grdExpIndireta, r, 6, n.value(u"UNID"_s).toString());
        celulaExportacao(grdExpIndireta, r, 7, n.value(u"NUM_MEMO"_s).toString());
        celulaExportacao(grdExpIndireta, r, 8, n.value(u"CHAVE_NFE"_s).toString());
    }
}

// Has to run after any change to the dataset state, docEmEdicao_ or indEmEdicao_, since nothing
// here follows them by itself. While a document or note is open both grids are disabled, which
// keeps the selected document, the parent of the note, from changing. For example, with a new
// document open (-1) its save and cancel buttons work, while the add, edit and remove buttons of
// both groups do not.
void TfrmRegistroExportacao::habilitaGrupos()
{
    const bool e = editando();
    const bool docEditando = e && docEmEdicao_ != -2;
    const bool indEditando = e && indEmEdicao_ != -2;
    for (QWidget *w : std::initializer_list<QWidget *>{cxbtnAdicionarDoc, cxbtnEditarDoc,
                                                       cxbtnRemoverDoc, cxbtnPesqNF, grdDocumentos})
        w->setEnabled(e && !docEditando && !indEditando);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cxbtnSalvarDoc, cxbtnCancelarDoc, cxbtnPesqProd})
        w->setEnabled(docEditando);
    for (QWidget *w : std::initializer_list<QWidget *>{cxbtnAdicionarExpInd, cxbtnEditarExpInd,
                                                       cxbtnRemoverExpInd, grdExpIndireta})
        w->setEnabled(e && !docEditando && !indEditando);
    // A note typed without "Adicionar" is still kept as a new one by "Salvar".
    cxbtnSalvarExpInd->setEnabled(e && !docEditando);
    for (QWidget *w : std::initializer_list<QWidget *>{cxbtnCancelarExpInd, cxbtnPesqForn})
        w->setEnabled(indEditando);
}

void TfrmRegistroExportacao::foca(const QString &campo)
{
    // Maps the field named by a refusal to the object name given to its control when the form was
    // built. Renaming a control without changing this table makes the focus silently stay where it
    // was.
    static const QHash<QString, QString> controles = {{u"NUMERO_DE"_s, u"dbedtNumeroDE"_s},
                                                      {u"DATA_DE"_s, u"dbdtDataDE"_s},
                                                      {u"NUM_REGISTRO"_s, u"dbedtNumRegistro"_s},
                                                      {u"DATA_RE"_s, u"dbdtDataRE"_s},
                                                      {u"DATA_AVB"_s, u"dbdtDataAvb"_s}};
    if (QWidget *w = findChild<QWidget *>(controles.value(campo)))
        w->setFocus();
}

void TfrmRegistroExportacao::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The base action is what moves the dataset to its insert state. If it did not, the
    // declaration on screen is left alone.
    if (!editando())
        return;
    // The date of the new declaration comes from the database server, so it does not depend on the
    // clock of the workstation.
    atual = NovaDeclaracaoExportacao(db::currentCompany(),
                                     adodtsExportacao.database()->serverDateTime().date());
    docEmEdicao_ = -2;
    indEmEdicao_ = -2;
    mostraDeclaracao();
    dblckFilial->setFocus();
}

// Loads the stored declaration before entering edit mode, so editing begins from what the database
// holds now. That load ran habilitaGrupos while still browsing, with the buttons off; the second
// call turns them on once the dataset is in edit state.
void TfrmRegistroExportacao::actAlterarExecute()
{
    carregaAtual();
    TfrmTempManut::actAlterarExecute();
    habilitaGrupos();
}

void TfrmRegistroExportacao::cxbtnAdicionarDocClick()
{
    if (!editando())
        return;
    // Marks a new document. Nothing is added to atual until the save button accepts it, so
    // cancelling has nothing to take back.
    docEmEdicao_ = -1;
    for (QLineEdit *e : {edtNumDoc, edtSerieDoc, edtChaveDoc, edtCodProd, edtDescProd})
        e->clear();
    cbbModeloDoc->setCurrentIndex(cbbModeloDoc->findData(u"55"_s));
    dtDataDoc->setDate(kDataVaziaExportacao);
    habilitaGrupos();
    edtNumDoc->setFocus();
}

void TfrmRegistroExportacao::cxbtnSalvarDocClick()
{
    if (!editando() || docEmEdicao_ == -2)
        return;
    // Works on a copy, either of the stored document or of a fresh one. Keys and other values that
    // are not on the form survive that way, and a refusal leaves the list unchanged.
    QVariantMap doc = docEmEdicao_ >= 0 ? atual.documentos[std::size_t(docEmEdicao_)]
                                        : NovoDocumentoExportacao(atual);
    // An empty number gives 0 from toInt(); the check in SalvaDocumentoExportacao receives it as
    // such.
    doc[u"NUM_DOC"_s] = edtNumDoc->text().toInt();
    doc[u"SERIE"_s] = edtSerieDoc->text().trimmed();
    doc[u"MODELO"_s] = cbbModeloDoc->currentData();
    doc[u"CHAVE_NFE"_s] = edtChaveDoc->text().trimmed();
    doc[u"DATA"_s] = dataDeExportacao(dtDataDoc);
    doc[u"COD_PROD"_s] = edtCodProd->text().toInt();
    const std::optional<RecusaRegistro> r = SalvaDocumentoExportacao(
        atual, docEmEdicao_, doc, usuario(), adodtsExportacao.database()->serverDateTime());
    // On a refusal docEmEdicao_ keeps its value, so the user can correct the entry and save it
    // again as the same document. The focus goes to the key, the product or the date when the
    // refusal names one of them, and to the number for any other field.
    if (r) {
        MensagemSistema(r->mensagem, u"I"_s);
        (r->campo == u"CHAVE_NFE"_s  ? static_cast<QWidget *>(edtChaveDoc)
         : r->campo == u"COD_PROD"_s ? static_cast<QWidget *>(edtCodProd)
         : r->campo == u"DATA"_s     ? static_cast<QWidget *>(dtDataDoc)
                                     : static_cast<QWidget *>(edtNumDoc))
            ->setFocus();
        return;
    }
    // Closed before the redraw, because habilitaGrupos reads this value to release the grids and
    // the add buttons.
    docEmEdicao_ = -2;
    mostraDocumentos();
    habilitaGrupos();
}

void TfrmRegistroExportacao::cxbtnCancelarDocClick()
{
    // Enough to abandon the entry, since typed values reach atual through the save button and not
    // before.
    docEmEdicao_ = -2;
    habilitaGrupos();
}

void TfrmRegistroExportacao::cxbtnRemoverDocClick()
{
    if (!editando())
        return;
    // Works on atual in memory; the database changes when the whole declaration is saved. The
    // redraw also replaces the list of notes, now for the first remaining document.
    RemoveDocumentoExportacao(atual, grdDocumentos->currentRow());
    mostraDocumentos();
}

void TfrmRegistroExportacao::cxbtnPesqNFClick()
{
    if (!editando())
        return;
    TfrmPesqNf pesquisa(*adodtsExportacao.database(), db::currentCompany(), this);
    pesquisa.exec();
    // The dialog's result code is not consulted. A search without an outcome is recognised by the
    // empty tipo in the called method.
    AdicionaDocumentosPesquisados(pesquisa.resultado());
}

void TfrmRegistroExportacao::AdicionaDocumentosPesquisados(const PesquisaNf &p)
{
    if (!editando() || p.tipo.isEmpty())
        return;
    std::optional<QString> r;
    try {
        // Passes on just the criteria that belong to the kind of search: "NF" sends number and
        // series with an empty key, "CA" sends the key with empty number and series. This keeps
        // leftovers of the other kind out of the lookup.
        r = AdicionaDocumentosNFEmitida(*adodtsExportacao.database(), db::currentCompany(),
                                        p.filial, p.tipo == u"NF"_s ? p.numero : QString(),
                                        p.tipo == u"NF"_s ? p.serie : QString(),
                                        p.tipo == u"CA"_s ? p.chave : QString(), atual, usuario(),
                                        adodtsExportacao.database()->serverDateTime());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar dados da NFe!\nMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // A message does not end the method: the grid is redrawn either way, so that it matches atual.
    // After an exception it is left as it was.
    if (r)
        MensagemSistema(*r, u"I"_s);
    mostraDocumentos();
}

void TfrmRegistroExportacao::cxbtnAdicionarExpIndClick()
{
    // A note belongs to a document through COD_EXP_DOC, so there must be a selected document with
    // a code above 0 before one can be started.
    if (!editando() || documentoSelecionado() <= 0)
        return;
    for (QLineEdit *e :
         {edtNumDocInd, edtSerieInd, edtChaveInd, edtCodForn, edtQtdInd, edtNumMemo, edtNomeForn})
        e->clear();
    cbbModeloInd->setCurrentIndex(cbbModeloInd->findData(u"55"_s));
    dtDataInd->setDate(kDataVaziaExportacao);
    indEmEdicao_ = -1;
    habilitaGrupos();
    edtNumDocInd->setFocus();
}

void TfrmRegistroExportacao::cxbtnSalvarExpIndClick()
{
    const int doc = documentoSelecionado();
    if (!editando() || doc <= 0)
        return;
    // With no note open the index is -1 and a new note is created for the selected document, so
    // this also works for a note typed without pressing the add button. With one open, the copy
    // starts from it and keeps the values that are not on the form.
    const QVariantMap *editada = indiretaEmEdicao();
    const int indice = editada ? indEmEdicao_ : -1;
    QVariantMap nota = editada ? *editada : NovaExportacaoIndireta(atual, doc);
    nota[u"NUM_DOC"_s] = edtNumDocInd->text().toInt();
    nota[u"SERIE"_s] = edtSerieInd->text().trimmed();
    nota[u"MODELO"_s] = cbbModeloInd->currentData();
    nota[u"CHAVE_NFE"_s] = edtChaveInd->text().trimmed();
    nota[u"DATA_DOC"_s] = dataDeExportacao(dtDataInd);
    nota[u"COD_FORN"_s] = edtCodForn->text().toInt();
    double qtd = 0;
    // Empty or unreadable text both end as a quantity of 0, so a conversion error does not
    // interrupt the save here and the decision is left to SalvaExportacaoIndireta.
    try {
        qtd = edtQtdInd->text().trimmed().isEmpty() ? 0.0 : TextoParaValor(edtQtdInd->text());
    } catch (const std::exception &) {
        qtd = 0;
    }
    nota[u"QTD"_s] = qtd;
    nota[u"UNID"_s] = cbbUnidInd->currentText().trimmed();
    nota[u"NUM_MEMO"_s] = edtNumMemo->text().trimmed();
    // A refusal leaves indEmEdicao_ and the typed fields alone for another try; the focus goes to
    // the number whatever field was refused.
    if (const std::optional<RecusaRegistro> r = SalvaExportacaoIndireta(
            atual, indice, nota, usuario(), adodtsExportacao.database()->serverDateTime())) {
        MensagemSistema(r->mensagem, u"I"_s);
        edtNumDocInd->setFocus();
        return;
    }
    indEmEdicao_ = -2;
    mostraIndiretas();
    habilitaGrupos();
}

void TfrmRegistroExportacao::cxbtnRemoverExpIndClick()
{
    const int doc = documentoSelecionado();
    const int linha = grdExpIndireta->currentRow();
    if (!editando() || linha < 0)
        return;
    // Turns the grid row into a place in the full list by counting the notes of this document.
    // With notes of documents 5, 8, 5 and row 1 selected under document 5, visto reaches 0 at the
    // first, skips the second and reaches 1 at the third, which is erased. The document must be
    // compared before the counter is raised, or notes of other documents would be counted.
    int visto = -1;
    for (auto it = atual.indiretas.begin(); it != atual.indiretas.end(); ++it)
        if (it->value(u"COD_EXP_DOC"_s).toInt() == doc && ++visto == linha) {
            // Erasing invalidates the iterator, so the loop has to end right here.
            atual.indiretas.erase(it);
            break;
        }
    mostraIndiretas();
}

// Common return to the list after a save or a deletion. The dataset's own insert or edit is
// cancelled because the data is written by separate functions and not by the dataset; the new
// search then brings in the stored rows.
void TfrmRegistroExportacao::voltaLista(int codigo)
{
    if (editando())
        adodtsExportacao.Cancel();
    PesquisaRegistroExportacao(ckbTodosRegistros->isChecked());
    // Puts the list back on the saved declaration, so that carregaAtual below loads that one. A
    // deletion passes 0, and the list stays where the search left it.
    if (codigo > 0)
        adodtsExportacao.Locate(u"COD_EXPORTACAO"_s, codigo);
    // Changing the page would raise currentChanged and load a declaration too early. With signals
    // blocked it is loaded once, at the end, when the list and the browse mode are in place.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    carregaAtual();
}

void TfrmRegistroExportacao::actSalvarExecute()
{
    if (!editando())
        return;
    // The header must be read from the form before the check, which looks at atual.cabecalho and
    // not at the controls. A refusal returns with the dataset still in edit state, so nothing
    // typed is lost.
    leDeclaracao();
    if (const std::optional<RecusaRegistro> r = ValidaRegistroExportacao(atual.cabecalho)) {
        MensagemSistema(r->mensagem, u"I"_s);
        foca(r->campo);
        return;
    }
    // Closes an open document entry. One that was typed but not confirmed with its own save button
    // is not in atual, so it is not part of what is written.
    docEmEdicao_ = -2;
    int codigo = 0;
    try {
        codigo = GravaDeclaracaoExportacao(*adodtsExportacao.database(), db::currentCompany(),
                                           atual, usuario());
    } catch (const std::exception &e) {
        // The return skips voltaLista, so the window stays in edit mode with the form filled and
        // the user can try again.
        MensagemSistema(u"ERRO ao salvar os documentos fiscais no banco de dados!\n"
                        "Msg.Original : "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmRegistroExportacao::actExcluirExecute()
{
    // Works just while browsing, with a row to delete; during an edit the current row may not be
    // the declaration on screen.
    if (!browseMode() || !adodtsExportacao.Active() || adodtsExportacao.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    // The code is taken from the list's current row, so the deletion has to come before
    // voltaLista, which runs the search again and moves that row. An exception here skips both the
    // reload and the "Excluido" status.
    ExcluiDeclaracaoExportacao(*adodtsExportacao.database(), db::currentCompany(),
                               adodtsExportacao.FieldByName(u"COD_EXPORTACAO"_s).Value().toInt());
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
