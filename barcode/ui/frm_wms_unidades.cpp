/*
 * Implements two warehouse windows, one merging storage units (UAs) of a product into a master
 * unit and one giving the units of a batch new addresses. Both keep their data in RowSets and draw
 * the grids from them, so a change goes to the RowSet first and the grid is then refilled, except
 * for an address typed straight into its cell. The merge window moves rows among three lists and
 * writes nothing until Unifica; the address window collects typed addresses until Enderecar. Both
 * reload from the database after writing.
 */
#include "barcode/ui/frm_wms_unidades.h"

#include "barcode/recebimento/unidades_wms.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/expandable_rows.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// Both lists are built once and returned by reference. The expanding variant puts EXPANDE in front
// of the base columns, which makes it grid column 0, the one that mostra writes the plus sign into
// and the constructor hands to ExpandableRows.
const QList<ColunaGrade> &colunasUA(bool expande)
{
    static const QList<ColunaGrade> base{{u"COD_LOTE"_s, u"Lote"_s, T::Texto},
                                         {u"SEQ_ETIQUETA"_s, u"Seq"_s, T::Inteiro},
                                         {u"ITEM_ETIQUETA"_s, u"Etiqueta"_s, T::Inteiro},
                                         {u"COD_ETIQUETA"_s, u"Código da Etiqueta"_s, T::Texto},
                                         {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                         {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},
                                         {u"DT_FABRIC"_s, u"Data de Fabricação"_s, T::Data},
                                         {u"DT_VALIDADE"_s, u"Data de Validade"_s, T::Data}};
    static const QList<ColunaGrade> comBotao = [] {
        QList<ColunaGrade> c{{u"EXPANDE"_s, QString(), T::Texto}};
        c << base;
        return c;
    }();
    return expande ? comBotao : base;
}

const QList<ColunaGrade> &colunasConteudo()
{
    static const QList<ColunaGrade> c{{u"COD_ETIQUETA"_s, u"Etiqueta U.F"_s, T::Texto},
                                      {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                      {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},
                                      {u"DT_FABRIC"_s, u"Data de Fabricação"_s, T::Data},
                                      {u"DT_VALIDADE"_s, u"Data de Validade"_s, T::Data}};
    return c;
}

QVariant campo(const db::RowSet &rows, qsizetype row, const QString &coluna)
{
    // A column the RowSet lacks gives a null QVariant, which reads as 0 or as an empty string. A
    // RowSet that was never filled has no columns, so callers can ask it for a field without
    // testing first.
    return rows.columnIndex(coluna) < 0 ? QVariant() : rows.value(row, coluna);
}

// Moves row `r` of `de` to the end of `para`.
void moveLinha(db::RowSet &de, int r, db::RowSet &para)
{
    // A row number outside the source is ignored and both lists stay as they were.
    if (r < 0 || r >= de.size())
        return;
    // A list that has been reset has no columns and takes those of the source. The three lists of
    // the merge window therefore share one column layout, and a row can move between them without
    // being rearranged.
    if (para.columns.isEmpty())
        para.columns = de.columns;
    para.rows << de.rows.takeAt(r);
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QGroupBox *grupo(const QString &titulo, QWidget *conteudo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *v = new QVBoxLayout(g);
    // Adding the widget to the layout also makes the group box its parent, so a grid created on
    // the window ends up owned by its box.
    v->addWidget(conteudo);
    return g;
}

} // namespace

// The detail rows go first: the grid's model resets while the grid is destroyed, and an open
// detail would be closed on a header already gone.
TfrmWMSUnificarUAs::~TfrmWMSUnificarUAs()
{
    delete conteudo;
}

QString TfrmWMSUnificarUAs::Caption()
{
    return u":: ZodeZev - Unificar UAs ::"_s;
}

TfrmWMSUnificarUAs::TfrmWMSUnificarUAs(QWidget *parent)
    : TfrmWMSUnificarUAs(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmWMSUnificarUAs::TfrmWMSUnificarUAs(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmWMSUnificarUAs"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    edtCodProd = new QLineEdit(this);
    edtCodProd->setReadOnly(true);
    edtCodProd->setMaximumWidth(80);
    btnPesqProd = new QPushButton(u"..."_s, this);
    btnPesqProd->setToolTip(u"Pesquisar produto"_s);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setReadOnly(true);
    edtUnidade = new QLineEdit(this);
    edtUnidade->setReadOnly(true);
    edtUnidade->setMaximumWidth(60);
    topo->addWidget(new QLabel(u"Produto"_s, this));
    topo->addWidget(edtCodProd);
    topo->addWidget(btnPesqProd);
    topo->addWidget(edtDescricao, 1);
    topo->addWidget(new QLabel(u"Unidade"_s, this));
    topo->addWidget(edtUnidade);
    auto *ordem = new QGroupBox(u"Ordenação UAs"_s, this);
    auto *ho = new QHBoxLayout(ordem);
    rbOrdemQtd = new QRadioButton(u"Quantidade"_s, ordem);
    rbOrdemValidade = new QRadioButton(u"Data de Validade"_s, ordem);
    ho->addWidget(rbOrdemQtd);
    ho->addWidget(rbOrdemValidade);
    topo->addWidget(ordem);
    v->addLayout(topo);
    grdDisponiveis = NovaGradeCodeBar(this, u"grdDisponiveis"_s, colunasUA(true));
    grdDisponiveis->setColumnWidth(0, 24);
    v->addWidget(grupo(u"UAs Disponíveis"_s, grdDisponiveis, this), 3);
    auto *botoes = new QHBoxLayout;
    btnAdiciona = new QPushButton(u"Adiciona UA"_s, this);
    btnRemove = new QPushButton(u"Remove UA"_s, this);
    btnMestre = new QPushButton(u"Definir como UA mestre"_s, this);
    btnUnificar = new QPushButton(u"Unificar UAs"_s, this);
    for (QPushButton *b : {btnAdiciona, btnRemove, btnMestre, btnUnificar})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    grdMestre = NovaGradeCodeBar(this, u"grdMestre"_s, colunasUA(false));
    v->addWidget(grupo(u"UA Mestre"_s, grdMestre, this), 1);
    grdUnificar = NovaGradeCodeBar(this, u"grdUnificar"_s, colunasUA(false));
    v->addWidget(grupo(u"UAs que serão unificadas a UA mestre"_s, grdUnificar, this), 2);
    // The row number passed in is used as an index into disponiveis_, so that list and the grid
    // must be in the same order when a row is expanded. The units inside a UA are read only at
    // that moment. A failed read is reported and gives no detail widget.
    conteudo = new ui::ExpandableRows(grdDisponiveis, 0, [this](int r) -> QWidget * {
        try {
            const db::RowSet ufs = ConteudoUA(db_, db::currentCompany(), campo(disponiveis_, r, u"COD_ETIQUETA"_s).toString());
            QTableWidget *g = NovaGradeCodeBar(grdDisponiveis->viewport(), u"grdConteudo"_s, colunasConteudo());
            PreencheGradeCodeBar(g, colunasConteudo(), ufs);
            return g;
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao pesquisar UFs de origem!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
            return nullptr;
        }
    });
    // The product choice is held in a function object, so it can be replaced without opening the
    // search. It yields nothing when there is no stock module, when the search is cancelled, or
    // when the product table is closed or empty.
    escolheProduto = [this]() -> std::optional<int> {
        stock::Tdm_est *est = stock::programStockModule();
        if (!est || !stock::TF_consProd::SelecionaProduto(*est, this) || !est->tbProd.Active() ||
            est->tbProd.IsEmpty())
            return std::nullopt;
        return int(est->tbProd.FieldByName(u"COD_PROD"_s).AsLargeInt());
    };
    connect(btnPesqProd, &QPushButton::clicked, this, &TfrmWMSUnificarUAs::PesquisaProduto);
    // The two radio buttons exclude each other, so this one toggles whichever of them is clicked.
    // Connecting the other one as well would sort twice for one click.
    connect(rbOrdemValidade, &QRadioButton::toggled, this, [this] { ordena(); });
    connect(btnAdiciona, &QPushButton::clicked, this, &TfrmWMSUnificarUAs::AdicionaUA);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmWMSUnificarUAs::RemoveUA);
    connect(btnMestre, &QPushButton::clicked, this, &TfrmWMSUnificarUAs::DefineMestre);
    connect(btnUnificar, &QPushButton::clicked, this, &TfrmWMSUnificarUAs::Unifica);
    // This comes last because it clears and redraws the grids, the detail rows and the edits
    // created above.
    reinicia();
}

void TfrmWMSUnificarUAs::reinicia()
{
    codProd_ = 0;
    for (QLineEdit *e : {edtCodProd, edtDescricao, edtUnidade})
        e->clear();
    {
        // Going back to Quantidade unchecks the other button. Without the blocker its toggled
        // signal would sort and redraw the old lists just before they are emptied.
        const QSignalBlocker b(rbOrdemValidade);
        rbOrdemQtd->setChecked(true);
    }
    disponiveis_ = mestre_ = unificar_ = db::RowSet{};
    mostra();
    btnPesqProd->setFocus();
}

void TfrmWMSUnificarUAs::PesquisaProduto()
{
    const std::optional<int> cod = escolheProduto ? escolheProduto() : std::nullopt;
    // Cancelling the search empties the window instead of keeping the previous product and its
    // lists.
    if (cod && *cod > 0)
        CarregaProduto(*cod);
    else
        reinicia();
}

void TfrmWMSUnificarUAs::CarregaProduto(int codProd)
{
    // Everything is emptied first, so a failed read below leaves the product shown with no units
    // from the previous one. It also puts the order back to Quantidade, so the flag passed to
    // UAsAbertasProduto is false here.
    reinicia();
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                           {db::currentCompany(), codProd});
    codProd_ = codProd;
    edtCodProd->setText(QString::number(codProd));
    // A product that is not found keeps its code on screen, with the description and unit blank.
    if (q.next()) {
        edtDescricao->setText(q.value(0).toString().trimmed());
        edtUnidade->setText(q.value(1).toString().trimmed());
    }
    try {
        disponiveis_ = UAsAbertasProduto(db_, db::currentCompany(), codProd, rbOrdemValidade->isChecked());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar UAs de origem!\rMsg.Original: "_s + errorMessage(e), u"E"_s);
        return;
    }
    // EXPANDE does not come from the read but is added here. Each row gets an empty cell for it,
    // so that rows and columns keep the same length.
    disponiveis_.columns << u"EXPANDE"_s;
    for (auto &r : disponiveis_.rows)
        r << QString();
    if (disponiveis_.isEmpty())
        MensagemSistema(u"Não há etiquetas UA abertas para este produto!"_s, u"I"_s);
    mostra();
}

void TfrmWMSUnificarUAs::ordena()
{
    const bool validade = rbOrdemValidade->isChecked();
    const qsizetype c = disponiveis_.columnIndex(validade ? u"DT_VALIDADE"_s : u"QTD"_s);
    const qsizetype e = disponiveis_.columnIndex(u"COD_ETIQUETA"_s);
    // No such column means that no product has been loaded, and there is nothing to sort. A list
    // emptied by moving its rows away keeps its columns and still reaches the redraw below.
    if (c < 0)
        return;
    std::stable_sort(disponiveis_.rows.begin(), disponiveis_.rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        // Equal values fall back to the label, so the order does not depend on how rows were
        // moved. By quantity, B with 10, C with 5 and A with 10 become C, A, B.
        if (a[c] != b[c])
            return validade ? a[c].toDateTime() < b[c].toDateTime() : a[c].toDouble() < b[c].toDouble();
        return a[e].toString() < b[e].toString();
    });
    mostra();
}

void TfrmWMSUnificarUAs::mostra()
{
    // Open details belong to the rows about to be replaced, so they are closed before the grid is
    // refilled.
    conteudo->collapseAll();
    PreencheGradeCodeBar(grdDisponiveis, colunasUA(true), disponiveis_);
    // The EXPANDE cell is empty in the data, so the plus sign has to be written again after each
    // fill.
    for (int r = 0; r < grdDisponiveis->rowCount(); ++r)
        grdDisponiveis->item(r, 0)->setText(u"+"_s);
    PreencheGradeCodeBar(grdMestre, colunasUA(false), mestre_);
    PreencheGradeCodeBar(grdUnificar, colunasUA(false), unificar_);
}

void TfrmWMSUnificarUAs::AdicionaUA()
{
    if (disponiveis_.isEmpty())
        return;
    // currentRow is -1 when no cell is current, and max turns that into 0, so the first available
    // unit is taken. Removing a row leaves the others in order, which is why a redraw is enough
    // here.
    moveLinha(disponiveis_, std::max(0, grdDisponiveis->currentRow()), unificar_);
    mostra();
}

void TfrmWMSUnificarUAs::RemoveUA()
{
    if (unificar_.isEmpty())
        return;
    moveLinha(unificar_, std::max(0, grdUnificar->currentRow()), disponiveis_);
    // The returned row was appended at the end of the available list, so it has to be sorted back
    // into place; ordena also redraws the grids.
    ordena();
}

void TfrmWMSUnificarUAs::DefineMestre()
{
    if (disponiveis_.isEmpty())
        return;
    // The choice is remembered by its label and looked up again below, once the old master has
    // gone back to the available list. With A and B available and C as master, choosing B gives A,
    // B, C after the return, then A and C available with B as master.
    const QString escolhida = campo(disponiveis_, std::max(0, grdDisponiveis->currentRow()), u"COD_ETIQUETA"_s).toString();
    if (!mestre_.isEmpty()) {
        // There is one master at a time. Declining the replacement leaves all three lists
        // untouched.
        if (!ConfirmacaoSistema(u"Deseja substituir a UA mestre?"_s, u"N"_s))
            return;
        moveLinha(mestre_, 0, disponiveis_);
    }
    const qsizetype e = disponiveis_.columnIndex(u"COD_ETIQUETA"_s);
    for (int r = 0; r < disponiveis_.size(); ++r)
        if (disponiveis_.rows[r][e].toString() == escolhida) {
            moveLinha(disponiveis_, r, mestre_);
            break;
        }
    ordena();
}

void TfrmWMSUnificarUAs::Unifica()
{
    // A merge needs a master and at least one other unit. Each refusal puts the focus on the
    // button that supplies what is lacking.
    if (mestre_.isEmpty()) {
        MensagemSistema(u"Informe uma UA mestre!"_s, u"I"_s);
        btnMestre->setFocus();
        return;
    }
    if (unificar_.isEmpty()) {
        MensagemSistema(u"Informe ao menos uma UA para ser unificada a UA mestre!"_s, u"I"_s);
        btnAdiciona->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(usuario().name + u", tem certeza que deseja unificar as UAs definidas?"_s, u"S"_s))
        return;
    QStringList unidades;
    for (int r = 0; r < unificar_.size(); ++r)
        unidades << unificar_.value(r, u"COD_ETIQUETA"_s).toString();
    const QString erro = UnificaUAs(db_, db::currentCompany(), mestre_.value(0, u"COD_ETIQUETA"_s).toString(),
                                    unidades, usuario().nickname);
    // An empty text means success. On an error the lists stay as the user arranged them, so the
    // merge can be tried again without choosing the units anew.
    if (!erro.isEmpty()) {
        MensagemSistema(erro, u"E"_s);
        return;
    }
    // The member is passed by value, which matters because CarregaProduto starts by zeroing it.
    // The reload empties the master and merge lists and reads the open units again before the
    // success message appears.
    CarregaProduto(codProd_);
    MensagemSistema(u"Processo de unificação de UAs feito com sucesso!"_s, u"I"_s);
}

namespace {

const QList<ColunaGrade> &colunasItens()
{
    static const QList<ColunaGrade> c{{u"ITEM"_s, u"Item"_s, T::Inteiro},
                                      {u"COD_PROD"_s, u"Cód.Prod"_s, T::Inteiro},
                                      {u"DESCRICAO"_s, u"Produto"_s, T::Texto},
                                      {u"UNID"_s, u"Unid."_s, T::Texto},
                                      {u"QTD"_s, u"Qtd.cf Unid."_s, T::Quantidade},
                                      {u"PESO_BRUTO"_s, u"Peso Bruto"_s, T::Quantidade}};
    return c;
}

const QList<ColunaGrade> &colunasEnderecos()
{
    static const QList<ColunaGrade> c{{u"UA"_s, u"UA"_s, T::Inteiro},
                                      {u"QTD"_s, u"Qtd.cf Unid."_s, T::Quantidade},
                                      {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},
                                      {u"DT_FABRIC"_s, u"Fabricação"_s, T::Data},
                                      {u"DT_VALIDADE"_s, u"Validade"_s, T::Data},
                                      {u"ENDERECO_DE"_s, u"Endereço DE"_s, T::Texto},
                                      {u"ENDERECO_PARA"_s, u"Endereço PARA"_s, T::Texto}};
    return c;
}

// Position of ENDERECO_PARA, counted from 0, in the grid columns above. carregaUAs places it at
// the same position in uas_, where DigitaEndereco writes to index 6 directly, so a change to
// either column order must be made in both places and here.
constexpr int kColunaPara = 6;

} // namespace

QString TfrmWMSEnderecamento::Caption()
{
    return u":: WMS - Endereçamento ::"_s;
}

TfrmWMSEnderecamento::TfrmWMSEnderecamento(QWidget *parent)
    : TfrmWMSEnderecamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmWMSEnderecamento::TfrmWMSEnderecamento(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmWMSEnderecamento"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    auto *lote = new QGroupBox(u"Lote"_s, this);
    auto *hl = new QHBoxLayout(lote);
    edtLote = new QLineEdit(lote);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(110);
    btnPesqLote = new QPushButton(u"..."_s, lote);
    btnPesqLote->setToolTip(u"Pesquisar lote"_s);
    hl->addWidget(edtLote);
    hl->addWidget(btnPesqLote);
    hl->addStretch();
    v->addWidget(lote);
    grdItens = NovaGradeCodeBar(this, u"grdItens"_s, colunasItens());
    v->addWidget(grupo(u"Itens"_s, grdItens, this), 1);
    grdUAs = NovaGradeCodeBar(this, u"grdUAs"_s, colunasEnderecos());
    v->addWidget(grupo(u"U.A´s"_s, grdUAs, this), 2);
    auto *h = new QHBoxLayout;
    h->addStretch();
    btnEnderecar = new QPushButton(u"Endereçar"_s, this);
    h->addWidget(btnEnderecar);
    v->addLayout(h);
    connect(btnPesqLote, &QPushButton::clicked, this, &TfrmWMSEnderecamento::PesquisaLote);
    connect(btnEnderecar, &QPushButton::clicked, this, &TfrmWMSEnderecamento::Enderecar);
    // The signal also fires when the cursor moves sideways within a row. Comparing the rows avoids
    // reading the units again, which would discard the addresses typed so far.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            carregaUAs();
    });
    // itemChanged fires for changes made by code as well as by the user, so the methods that write
    // to this grid block its signals while they do it.
    connect(grdUAs, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *c) {
        if (c->column() == kColunaPara)
            DigitaEndereco(c->row(), c->text());
    });
}

TfrmWMSEnderecamento::~TfrmWMSEnderecamento()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmWMSEnderecamento::PesquisaLote()
{
    // The search is modal, and its selection is read after exec returns, while the dialog object
    // still exists.
    TfrmCodeBarPesqLote pesquisa(db_, true, this);
    pesquisa.exec();
    if (const auto escolha = pesquisa.LoteSelecionado())
        CarregaLote(escolha->codLote, escolha->filial);
    else
        edtLote->clear();
}

void TfrmWMSEnderecamento::CarregaLote(const QString &lote, int filial)
{
    // Batch, branch and text box are set before the units are read, because carregaUAs takes all
    // three from the window and not from arguments.
    lote_ = lote;
    filial_ = filial;
    edtLote->setText(lote);
    itens_ = ItensLoteEnderecamento(db_, db::currentCompany(), filial, lote);
    {
        // Selecting the first row would trigger carregaUAs through the grid's signal. With the
        // signals blocked it runs once, by the call below, and it also runs when the batch has no
        // items and the unit grid has to be emptied.
        const QSignalBlocker b(grdItens);
        PreencheGradeCodeBar(grdItens, colunasItens(), itens_);
        if (!itens_.isEmpty())
            grdItens->setCurrentCell(0, 0);
    }
    carregaUAs();
}

void TfrmWMSEnderecamento::carregaUAs()
{
    // Filling the grid would otherwise send itemChanged for the address cells and run
    // DigitaEndereco on values nobody typed.
    const QSignalBlocker b(grdUAs);
    // The list is rebuilt from nothing, so typed addresses that were not yet written are dropped.
    // COD_ETIQUETA is the last column and is not among the grid's columns; it stays in the data to
    // identify the unit when Enderecar runs.
    uas_ = db::RowSet{};
    uas_.columns = {u"UA"_s,          u"QTD"_s,         u"PESO"_s,         u"DT_FABRIC"_s,
                    u"DT_VALIDADE"_s, u"ENDERECO_DE"_s, u"ENDERECO_PARA"_s, u"COD_ETIQUETA"_s};
    // With no items loaded this gives 0, and the read below is skipped. A blank batch box skips it
    // too, and in both cases the grid ends up empty.
    const int item = campo(itens_, grdItens->currentRow(), u"ITEM"_s).toInt();
    if (!edtLote->text().trimmed().isEmpty() && item > 0) {
        const db::RowSet lidas = PRC_ERP_CB_PESQUISA_UA(db_, db::currentCompany(), filial_, lote_, item);
        for (int r = 0; r < lidas.size(); ++r) {
            const QString de = lidas.value(r, u"ENDERECO"_s).toString().trimmed();
            // The UA column is a running number that starts at 1, not the label. A unit without an
            // address gets the word ENDEREÇAR in the ENDERECO_DE column, and that same word is
            // what Enderecar passes on as its current address.
            uas_.rows << QVariantList{r + 1,
                                      lidas.value(r, u"QTD"_s),
                                      lidas.value(r, u"PESO"_s),
                                      lidas.value(r, u"DT_FABRIC"_s),
                                      lidas.value(r, u"DT_VALIDADE"_s),
                                      de.isEmpty() ? u"ENDEREÇAR"_s : lidas.value(r, u"ENDERECO"_s).toString(),
                                      QString(),
                                      lidas.value(r, u"COD_ETIQUETA"_s)};
        }
    }
    PreencheGradeCodeBar(grdUAs, colunasEnderecos(), uas_);
    // Only the target address may be typed. The cells exist only after the fill, so colours and
    // flags are applied afterwards, still with the signals blocked.
    for (int r = 0; r < grdUAs->rowCount(); ++r)
        for (int c = 0; c < grdUAs->columnCount(); ++c) {
            QTableWidgetItem *celula = grdUAs->item(r, c);
            if (c == kColunaPara)
                celula->setBackground(QColor(0xC0, 0xDC, 0xC0)); // money green: the column typed
            else
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
        }
}

void TfrmWMSEnderecamento::DigitaEndereco(int linha, const QString &endereco)
{
    if (linha < 0 || linha >= uas_.size())
        return;
    // A blank entry skips the lookup and is stored, which is how a typed address is withdrawn.
    if (!endereco.trimmed().isEmpty() && !EnderecoCadastrado(db_, db::currentCompany(), endereco)) {
        MensagemSistema(u"Endereço não cadastrado"_s, u"I"_s);
        // Clearing the cell would send itemChanged and enter this method again. Cell and data are
        // cleared together, so the refused address is neither shown nor passed to Enderecar.
        const QSignalBlocker b(grdUAs);
        grdUAs->item(linha, kColunaPara)->setText(QString());
        uas_.rows[linha][6] = QString();
        return;
    }
    // The text is stored as typed; trimming was used only for the blank test.
    uas_.rows[linha][6] = endereco;
}

void TfrmWMSEnderecamento::Enderecar()
{
    QList<EnderecoUA> unidades;
    // All units on the list are passed, including those with no new address typed, so it is left
    // to EnderecaUAs to deal with a blank target.
    for (int r = 0; r < uas_.size(); ++r)
        unidades << EnderecoUA{uas_.value(r, u"COD_ETIQUETA"_s).toString(), uas_.value(r, u"ENDERECO_DE"_s).toString(),
                               uas_.value(r, u"ENDERECO_PARA"_s).toString()};
    const QString nome = usuario().name;
    const ResultadoEnderecamento r = EnderecaUAs(db_, db::currentCompany(), unidades, nome);
    // The grid is read again whether or not the write succeeded, so it shows what the database
    // holds. The result was taken beforehand and is not affected by the reload.
    carregaUAs();
    if (!r.erro.isEmpty()) {
        // An error is written to the log with the batch and the user's name. The message box here
        // appears only if the log write itself throws, and then it carries both texts. Either way
        // the method ends before the completion message.
        try {
            app::GravaLogCodeBar(u"Erro na atualização de endereço da U.A (cod 02) Msg.Original: "_s + r.erro,
                            edtLote->text(), nome);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro na atualização de endereço da U.A (cod 02) Msg.Original: "_s + r.erro + u"\r"_s +
                                errorMessage(e),
                            u"E"_s);
        }
        return;
    }
    MensagemSistema(u"Endereçamento concluído."_s, u"I"_s);
}

} // namespace tarvo::barcode
