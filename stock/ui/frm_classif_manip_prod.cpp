/*
 * Lists the classification controls and edits one of them in memory, in atual_, which holds its
 * header, the items taken out (negativos), the items put in (positivos) and the labels read. The
 * list only says which control is current: carregaControleAtual loads it into atual_,
 * mostraControle and mostraItens draw the screen from there, and leGrade carries the typed cells
 * back. Two flags steer the handlers: editando_ opens the editing paths, and preenchendo_ marks
 * changes made by the window itself. Saving and processing hand atual_ to the stock functions,
 * then leave the edit, reopen the list and reload the control, in that order. Product choice,
 * correction window, print preview and label printing go through function members set in the
 * constructor.
 */
#include "stock/ui/frm_classif_manip_prod.h"

#include "barcode/recebimento/etiquetas_fixas_codebar.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/classification.h"
#include "stock/classification_labels.h"
#include "stock/classification_report.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/frm_correcao_classif_manip.h"
#include "stock/ui/stock_windows.h"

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
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using ui::guarded;

// Three decimals with grouped thousands, the form leNumero reads back from a cell.
QString qtd(double value)
{
    return formatFloat(QStringLiteral("#,0.000;-#,0.000"), value);
}

// A missing factor shows as an empty cell, and leGrade turns an empty cell back into a missing
// factor, so "none" and 0 stay apart.
QString fator(const std::optional<double> &value)
{
    return value ? floatToText(*value) : QString();
}

// "1.234,500" as shown or "2,5" as typed; anything else reads 0, which the checks refuse.
double leNumero(const QString &text)
{
    return ValorDigitado(text).value_or(0);
}

// Gives an empty text for an invalid date, so a control that has not been saved or altered yet
// shows blanks.
QString dataHora(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

TfrmClassifManipProd::TfrmClassifManipProd(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), lista_(db)
{
    setObjectName(QStringLiteral("frmClassifManipProd"));
    setWindowTitle(Caption());
    setRoutine(QStringLiteral("Estoques"), 2, 6);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    ckbSYSBatchOpt->setChecked(false);
    lista_.setName(QStringLiteral("adodtsClassifManipProd"));
    buildList();
    buildDetail();
    // Reads the search controls and opens lista_, so it comes after the pages are built and before
    // the list is handed to the template.
    Pesquisa(false);
    setDataset(&lista_);
    rebindActions();

    actImprimir = new QAction(QStringLiteral("Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    tlbPrincipal->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this,
            [this] { guarded([this] { actImprimirExecute(); }); });
    // After the template's page rules (connected first), the window's own.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { paginaMudou(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { guarded([this] { ckbTodosRegistrosClick(); }); });

    // Returns 0 when there is no stock module, when the lookup is left without a choice or when
    // its product table has no row; AdicionaProduto takes 0 as nothing chosen.
    escolheProduto_ = [this]() -> int {
        Tdm_est *est = programStockModule();
        if (!est || !TF_consProd::SelecionaProduto(*est, this))
            return 0;
        if (!est->tbProd.Active() || est->tbProd.IsEmpty())
            return 0;
        return est->tbProd.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    };
    abreCorrecao_ = [this](int company, int branch, int control) {
        TfrmCorrecaoClassifManip::Executa(company, branch, control, this);
    };
    // Prints from rows read by control number and not from atual_, so the preview shows what is
    // stored.
    mostraImpressao_ = [this](int company, int control) {
        const db::RowSet rows = ConsultaImpressaoClassificacao(db_, company, control);
        report::ShowPreview(ImprimeClassificacao(rows, QDateTime::currentDateTime()), Caption(),
                            this);
    };
    imprimeEtiquetas_ = [this](const ControleClassificacao &controle) {
        ImprimeEtiquetas(controle);
    };
    ui::registraInstanciaUnica(QStringLiteral("TfrmClassifManipProd"), this);
}

// lista_ is a member and is destroyed before the base class, so the template has to drop it here.
// The registration made at the end of the constructor is withdrawn as well, before the pointer
// goes stale.
TfrmClassifManipProd::~TfrmClassifManipProd()
{
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmClassifManipProd"), this);
}

QString TfrmClassifManipProd::Caption()
{
    return QStringLiteral(":: Classificação/Manipulação de Produtos :: ");
}

// --- Building.

void TfrmClassifManipProd::rebindActions()
{
    rebindAction(actNovo, &TfrmClassifManipProd::actNovoExecute);
    rebindAction(actAlterar, &TfrmClassifManipProd::actAlterarExecute);
    rebindAction(actSalvar, &TfrmClassifManipProd::actSalvarExecute);
    rebindAction(actCancelar, &TfrmClassifManipProd::actCancelarExecute);
    rebindAction(actExcluir, &TfrmClassifManipProd::actExcluirExecute);
}

// --- Helpers.

int TfrmClassifManipProd::empresa() const
{
    return db::currentCompany();
}

QString TfrmClassifManipProd::apelido() const
{
    return db::currentNickname();
}

// Gives 0 when the list is closed, empty or not in Browse state, so during an insert or edit there
// is no current control. Callers take 0 as "nothing to act on".
int TfrmClassifManipProd::controleAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() != db::DatasetState::Browse)
        return 0;
    return lista_.FieldByName(QStringLiteral("COD_CONTROLE")).AsInteger();
}

// Loads the company's branches once into filiais_, which then serves the header combo, the combos
// in the grid rows and textoFilial. The first entry is blank with code 0 and stands for no branch.
void TfrmClassifManipProd::carregaFiliais()
{
    filiais_.clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE "
                                          "COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa()});
    // The two zeros are put in front whatever the length, with no padding to a width: branch 3
    // reads "003-..." and branch 12 reads "0012-...".
    while (q.next())
        filiais_ << qMakePair(q.value(0).toInt(),
                              QStringLiteral("00") + QString::number(q.value(0).toInt()) +
                                  QStringLiteral("-") + q.value(1).toString().trimmed());
    // Clearing and filling the combo moves its current index; the flag keeps
    // adodtsClassifManipProdCOD_DIVChange from taking that as a choice of branch.
    preenchendo_ = true;
    dblckcbbFilial->clear();
    dblckcbbFilial->addItem(QString(), 0);
    for (const auto &f : std::as_const(filiais_))
        dblckcbbFilial->addItem(f.second, f.first);
    preenchendo_ = false;
}

// Gives an empty text for a branch that is not in filiais_, so an item without a branch shows a
// blank cell.
QString TfrmClassifManipProd::textoFilial(int branch) const
{
    for (const auto &f : filiais_) {
        if (f.first == branch)
            return f.second;
    }
    return QString();
}

// Needs Block K mode, a branch that works with labels and at least one label read.
// btnProcessarClick asks this to decide whether new labels are to be printed afterwards.
bool TfrmClassifManipProd::etiquetasAtivas() const
{
    return atual_.modoBlocoK() && modoEtiqueta_ && !atual_.etiquetasNegativas.isEmpty();
}

// The message comes first and the focus second, so that the cursor ends on the control the refusal
// points to once the box is closed.
void TfrmClassifManipProd::mostraRecusa(const ClassificacaoRecusada &refusal)
{
    MensagemSistema(refusal.message(), refusal.tipo());
    switch (refusal.foco()) {
    case FocoClassificacao::Filial:
        dblckcbbFilial->setFocus();
        break;
    case FocoClassificacao::GradeNegativa:
        wwdbgNegativaEstoque->setFocus();
        break;
    case FocoClassificacao::GradePositiva:
        wwdbgPositivaEstoque->setFocus();
        break;
    case FocoClassificacao::AdicionarNegativa:
        btnAddProdNegativa->setFocus();
        break;
    case FocoClassificacao::Nenhum:
        break;
    }
}

// The flags of the single cells come from editando_ and not from the parameter, so editando_ has
// to be set before this call; the redraw at the end is what applies it.
void TfrmClassifManipProd::gradesEditaveis(bool editable)
{
    for (QTableWidget *grid : {wwdbgNegativaEstoque, wwdbgPositivaEstoque}) {
        grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                       : QAbstractItemView::NoEditTriggers);
    }
    for (QPushButton *b : {btnAddProdNegativa, btnRemoveProdNegativa, btnAddProdPositiva,
                           btnRemoveProdPositiva, btnProcessar})
        b->setEnabled(editable);
    mostraItens();
}

void TfrmClassifManipProd::habilitaFilialControle()
{
    // The branch lookup is fixed while products are taken out, and while labels read hold it.
    bool enabled = atual_.negativos.isEmpty();
    if (atual_.modoBlocoK() && !atual_.etiquetasNegativas.isEmpty())
        enabled = enabled && !modoEtiqueta_;
    dblckcbbFilial->setEnabled(enabled);
}

// Replaces atual_ as a whole, so it belongs outside an edit: while the list is in Insert or Edit
// state controleAtual gives 0, and the items typed so far would give way to an empty control.
void TfrmClassifManipProd::carregaControleAtual()
{
    const int code = controleAtual();
    std::optional<ControleClassificacao> c;
    if (code > 0)
        c = CarregaControle(db_, empresa(), code);
    if (c) {
        atual_ = *c;
    } else {
        // No current row, or a control no longer found, leaves an empty control that still carries
        // the company.
        atual_ = ControleClassificacao();
        atual_.codEmp = empresa();
    }
    mostraControle();
}

void TfrmClassifManipProd::mostraControle()
{
    preenchendo_ = true;
    const int index = dblckcbbFilial->findData(atual_.codDiv);
    // A branch that is not in the combo falls back to index 0, the blank entry.
    dblckcbbFilial->setCurrentIndex(index >= 0 ? index : 0);
    preenchendo_ = false;
    edtControle->setText(atual_.codControle > 0 ? QString::number(atual_.codControle) : QString());
    edtStatus->setText(msg_classificacao::statusDescricao(atual_.statusMov));
    edtDataProcessamento->setText(
        atual_.dataProcessamento.isValid()
            ? atual_.dataProcessamento.toString(QStringLiteral("dd/MM/yyyy"))
            : QString());
    edtUsuarioCad->setText(atual_.usuarioCad);
    edtDataCad->setText(dataHora(atual_.dataCad));
    edtUsuarioAlt->setText(atual_.usuarioAlt);
    edtDataAlt->setText(dataHora(atual_.dataAlt));
    mostraItens();
}

// Redraws both grids from atual_. The labels come last because they depend on the current row of
// the negative grid, which mostraGrade may have moved.
void TfrmClassifManipProd::mostraItens()
{
    mostraGrade(wwdbgNegativaEstoque, atual_.negativos, false);
    mostraGrade(wwdbgPositivaEstoque, atual_.positivos, true);
    mostraEtiquetasNegativas();
}

// Rebuilds the rows from the items: cells, branch combo and current position. Since nothing is
// taken from the old cells, text typed into the grid has to be brought into atual_ by leGrade
// before this runs, or it is lost.
void TfrmClassifManipProd::mostraGrade(QTableWidget *grid, const QList<ItemClassificacao> &items,
                                       bool positive)
{
    const bool editable = editando_;
    // In Block K mode the items follow the control's branch.
    const bool branchEditable = editable && blocoK_ != QLatin1String("S");
    // The grid's own signals are not the user's edits while it is filled.
    struct Preenchendo {
        // The destructor clears the flag on the way out, also when reading the stock throws. It
        // sets false and not the former value, so code that sets preenchendo_ itself has to be
        // finished with it before calling mostraGrade.
        bool &flag;
        explicit Preenchendo(bool &f) : flag(f) { flag = true; }
        ~Preenchendo() { flag = false; }
    } preenchendo{preenchendo_};
    // Taken before the row count changes, because shrinking the grid can move the current cell.
    const int current = grid->currentRow();
    grid->setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        const ItemClassificacao &it = items[row];
        // Makes a new read-only cell and adds the editable flag only when asked. The table takes
        // ownership of the item and deletes the one it replaces.
        const auto cell = [grid, row](int column, const QString &text, bool edits,
                                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *item = new QTableWidgetItem(text);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (edits)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            item->setTextAlignment(align);
            grid->setItem(row, column, item);
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        // The mark for opening the labels belongs to the negative grid, the one side whose labels
        // are shown in a grid under it.
        cell(ColExpand, positive ? QString() : QStringLiteral("+"), false);
        cell(ColCodigo, QString::number(it.codProd), false, right);
        cell(ColDescricao, it.descricao, false);
        cell(ColFilial, textoFilial(it.codDiv), false);
        // Asked again for each item at each redraw, so the column follows the chosen branch and
        // the control's movement type. Without a branch there is no stock to show and the cell
        // stays empty.
        const QString stock =
            it.codDiv > 0
                ? qtd(EstoqueFilial(db_, empresa(), it.codDiv, it.codProd, atual_.tipoMov))
                : QString();
        cell(ColEstoque, stock, false, right);
        cell(ColQuantidade, qtd(it.qtd), editable, right);
        cell(ColUnid, it.unid, false);
        // The factor column exists for the products put in; the negative side leaves it alone.
        if (positive)
            cell(ColFator, fator(it.fator), editable, right);

        // The branch is chosen from the shared branch list.
        auto *combo = new QComboBox(grid);
        combo->setObjectName(QStringLiteral("cbbFilialItem"));
        combo->addItem(QString(), 0);
        for (const auto &f : std::as_const(filiais_))
            combo->addItem(f.second, f.first);
        const int at = combo->findData(it.codDiv);
        combo->setCurrentIndex(at >= 0 ? at : 0);
        combo->setEnabled(branchEditable);
        // activated reports a choice made by the user and not setCurrentIndex above, so filling
        // the row doesn't start the handler.
        connect(combo, &QComboBox::activated, this, [this, grid, combo, positive]() {
            guarded([this, grid, combo, positive] {
                // The row is found by looking for the combo itself, so the handler does not depend
                // on the row number the combo had when it was created.
                for (int r = 0; r < grid->rowCount(); ++r) {
                    if (grid->cellWidget(r, ColFilial) != combo)
                        continue;
                    QList<ItemClassificacao> &list = positive ? atual_.positivos : atual_.negativos;
                    if (r < list.size())
                        list[r].codDiv = combo->currentData().toInt();
                    // Selecting the row first matters, because the exit handler called next works
                    // on the current row. The flag marks this cell change as the window's own.
                    preenchendo_ = true;
                    grid->setCurrentCell(r, ColFilial);
                    preenchendo_ = false;
                    positive ? wwdbgPositivaEstoqueColExit() : wwdbgNegativaEstoqueColExit();
                    return;
                }
            });
        });
        grid->setCellWidget(row, ColFilial, combo);
    }
    // Stays on the row the user was on. If it is gone, the last row is taken: with row index 2
    // current and 2 rows left, index 1 is selected, in the quantity column.
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, grid->currentColumn() >= 0 ? grid->currentColumn() : 0);
    else if (grid->rowCount() > 0)
        grid->setCurrentCell(grid->rowCount() - 1, ColQuantidade);
}

// Shows the labels of the product in the current negative row, read-only. Without a valid row the
// product is 0 and the grid is filled from the labels of product 0, normally leaving it empty.
void TfrmClassifManipProd::mostraEtiquetasNegativas()
{
    QTableWidget *grid = wwdbgEtiquetasNegativas;
    const int row = wwdbgNegativaEstoque->currentRow();
    const int product =
        row >= 0 && row < atual_.negativos.size() ? atual_.negativos[row].codProd : 0;
    QList<EtiquetaClassificacao> labels;
    for (const EtiquetaClassificacao &e : std::as_const(atual_.etiquetasNegativas)) {
        if (e.codProd == product)
            labels << e;
    }
    grid->setRowCount(int(labels.size()));
    const auto data = [](const QDateTime &d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    for (int r = 0; r < labels.size(); ++r) {
        const EtiquetaClassificacao &e = labels[r];
        const QStringList cells{e.loteFornRef,
                                QString::number(e.codDiv),
                                QString::number(e.codProd),
                                e.codLote,
                                e.codBarras,
                                QString::number(e.item),
                                e.unid,
                                formatFloat(QStringLiteral("#,##0.000"), e.qtd),
                                formatFloat(QStringLiteral("#,##0.000"), e.peso),
                                formatFloat(QStringLiteral("#,##0.000"), e.taraEmbalagemInt),
                                formatFloat(QStringLiteral("#,##0.000"), e.taraEmbalagem),
                                data(e.dtFabric),
                                data(e.dtValidade)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid->setItem(r, c, item);
        }
    }
}

// Carries one cell back into atual_ and does nothing outside an edit or for a row without an item.
// The grid pointer tells which list is meant. Columns other than quantity and factor are ignored.
void TfrmClassifManipProd::leGrade(QTableWidget *grid, int row, int column)
{
    const bool positive = grid == wwdbgPositivaEstoque;
    QList<ItemClassificacao> &list = positive ? atual_.positivos : atual_.negativos;
    if (!editando_ || row < 0 || row >= list.size())
        return;
    const QString text = grid->item(row, column) ? grid->item(row, column)->text() : QString();
    if (column == ColQuantidade)
        list[row].qtd = leNumero(text);
    else if (column == ColFator && positive)
        list[row].fator =
            text.trimmed().isEmpty() ? std::nullopt : std::optional<double>(leNumero(text));
}

// The common way out of an edit, after a cancel as well as after a successful save or processing.
// The list's pending row is cancelled in those cases too, because the control was written by the
// stock functions and not through lista_; callers reopen the list to see it.
void TfrmClassifManipProd::sairDaEdicao(const QString &status)
{
    if (lista_.State() == db::DatasetState::Insert || lista_.State() == db::DatasetState::Edit)
        lista_.Cancel();
    // Has to be false before gradesEditaveis, whose redraw sets the cell flags from it.
    editando_ = false;
    dbGridMain->setEnabled(true);
    SetBrowseMode(true);
    setStatus(status);
    gradesEditaveis(false);
    dblckcbbFilial->setEnabled(true);
    OcultaEtiquetas();
}

// Reopens the list with the filter on the screen, or without one when all records are ticked, and
// goes to the control in keep. With 0 the list stays on its first row.
void TfrmClassifManipProd::reabreLista(int keep)
{
    Pesquisa(!ckbTodosRegistros->isChecked());
    if (keep > 0)
        lista_.Locate(QStringLiteral("COD_CONTROLE"), keep);
}

void TfrmClassifManipProd::removeItemNegativo(int row)
{
    if (row < 0 || row >= atual_.negativos.size())
        return;
    const int product = atual_.negativos[row].codProd;
    atual_.negativos.removeAt(row);
    // The labels read for that product go with it.
    for (int i = int(atual_.etiquetasNegativas.size()) - 1; i >= 0; --i) {
        if (atual_.etiquetasNegativas[i].codProd == product)
            atual_.etiquetasNegativas.removeAt(i);
    }
}

// --- Window operations.

FiltroClassificacao TfrmClassifManipProd::filtroAtual(bool filtrar) const
{
    FiltroClassificacao f;
    // The date search is the fallback when neither of the other two options is chosen.
    f.opcao = rdbOpc2->isChecked()   ? OpcaoPesquisaClassificacao::Controle
              : rdbOpc3->isChecked() ? OpcaoPesquisaClassificacao::Status
                                     : OpcaoPesquisaClassificacao::Data;
    f.filtrar = filtrar;
    f.inicio = dtpInicio->date();
    f.fim = dtpFim->date();
    f.controle = edtTxtPesquisa->text();
    f.semelhanca = ckbPorSemelhanca->isChecked();
    // The first entry of the status combo stands for processed controls, any other for those not
    // processed.
    f.processado = wwrdgStatus->currentIndex() == 0;
    return f;
}

void TfrmClassifManipProd::Pesquisa(bool filtrar)
{
    AbreClassificacoes(lista_, empresa(), filtroAtual(filtrar));
    static const char *const labels[][2] = {
        {"COD_CONTROLE", "Controle"},    {"STATUS_DESC", "Status"},
        {"USUARIO_CAD", "Usuário Cad."}, {"DATA_CAD", "Data Cad."},
        {"USUARIO_ALT", "Usuário Alt."}, {"DATA_ALT", "Data Alt."},
    };
    // The fields are all hidden first and the six titled ones shown again, so columns of the query
    // that serve the code alone stay out of the grid. Opening the list is followed by this each
    // time.
    for (int i = 0; i < lista_.FieldCount(); ++i)
        lista_.Fields(i).SetVisible(false);
    for (const auto &l : labels) {
        if (db::Field *field = lista_.FindField(QString::fromLatin1(l[0]))) {
            field->SetDisplayLabel(QString::fromUtf8(l[1]));
            field->SetVisible(true);
        }
    }
    lista_.First();
}

void TfrmClassifManipProd::Pesquisar()
{
    Pesquisa(true);
}

// The three ways of searching share one area of the page, so the controls of one are shown and
// those of the others hidden.
void TfrmClassifManipProd::ExibeFiltroPesquisa(OpcaoPesquisaClassificacao opcao)
{
    const bool data = opcao == OpcaoPesquisaClassificacao::Data;
    for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(lblA),
                       static_cast<QWidget *>(dtpFim), static_cast<QWidget *>(sbtPesqPorData)})
        w->setVisible(data);
    edtTxtPesquisa->setVisible(opcao == OpcaoPesquisaClassificacao::Controle);
    wwrdgStatus->setVisible(opcao == OpcaoPesquisaClassificacao::Status);
}

// Recalculates the balance from the items in atual_, so changes in the grids have to be read into
// it first. The result is kept in saldo_, which actSalvarExecute tests before it writes.
void TfrmClassifManipProd::CalculaSaldo()
{
    saldo_ = stock::CalculaSaldo(atual_);
    lblSaldo->setText(TextoSaldo(saldo_));
    QPalette palette = lblSaldo->palette();
    switch (CorDoSaldo(saldo_)) {
    case CorSaldo::Verde:
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        break;
    case CorSaldo::Vermelho:
        palette.setColor(QPalette::WindowText, QColor(Qt::red));
        break;
    case CorSaldo::Padrao:
        // Takes the window's own text colour and not the label's, since the label may still carry
        // the green or red of the former balance.
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
        break;
    }
    lblSaldo->setPalette(palette);
}

void TfrmClassifManipProd::HabilitaBotaoK270()
{
    // Tests isHidden and not isVisible: isVisible is also false while the button's page is not in
    // front, and the button would then keep an outdated state.
    if (cxbtnK270->isHidden())
        return;
    // A correction needs a stored and processed control, so the button is off during an edit and
    // without a current row.
    cxbtnK270->setEnabled(!editando_ && controleAtual() > 0 && atual_.processado());
}

// Hides the label controls but leaves modoEtiqueta_ as it is; etiquetasAtivas and btnImprimirClick
// go by the flag, not by what is visible.
void TfrmClassifManipProd::OcultaEtiquetas()
{
    lblEtiqueta->setVisible(false);
    edtProCodBar->setVisible(false);
    btnImprimir->setVisible(false);
}

// Asks whether the control's branch works with labels, so codDiv has to be set before. Outside
// Block K mode it returns at once and leaves both the flag and the controls as they were.
void TfrmClassifManipProd::HabilitaEtiquetas()
{
    if (!atual_.modoBlocoK())
        return;
    modoEtiqueta_ = ClassificacaoComEtiqueta(db_, empresa(), atual_.codDiv);
    lblEtiqueta->setVisible(modoEtiqueta_);
    edtProCodBar->setVisible(modoEtiqueta_);
    btnImprimir->setVisible(modoEtiqueta_);
}

// Adds a product to one side of the control. The side is checked before the product lookup opens,
// so the user doesn't pick a product that would be refused at once, for instance for want of a
// branch.
void TfrmClassifManipProd::AdicionaProduto(bool negativo)
{
    if (!editando_)
        return;
    const LadoClassificacao side =
        negativo ? LadoClassificacao::Negativo : LadoClassificacao::Positivo;
    try {
        ValidaInicioAdicao(atual_, side);
        const int product = escolheProduto_ ? escolheProduto_() : 0;
        if (product <= 0)
            return;
        // The call works on atual_ itself, from which the grids are drawn again below, so the
        // returned item has no further use here.
        ItemClassificacao added =
            stock::AdicionaProduto(db_, empresa(), atual_, side, product, modoEtiqueta_);
        Q_UNUSED(added);
    } catch (const ClassificacaoRecusada &refusal) {
        mostraRecusa(refusal);
        return;
    }
    mostraItens();
    // With a product taken out, the branch is fixed until the negative list is empty again.
    if (negativo)
        dblckcbbFilial->setEnabled(false);
    QTableWidget *grid = negativo ? wwdbgNegativaEstoque : wwdbgPositivaEstoque;
    grid->setFocus();
    // The new item is the last row; the cursor waits on its quantity.
    grid->setCurrentCell(grid->rowCount() - 1, ColQuantidade);
}

// --- Handlers.

void TfrmClassifManipProd::FormShow()
{
    ui::TfrmTempManut::FormShow();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    dtpInicio->setDate(QDate::currentDate());
    dtpFim->setDate(QDate::currentDate());
    Pesquisa(false);
    // Comes before carregaControleAtual, because mostraControle looks up the control's branch in
    // this combo and the grid rows take their texts from the same list.
    carregaFiliais();
    // Both settings are read once per showing and copied into each new control by actNovoExecute;
    // a stored control brings its own from the database.
    blocoK_ = ConsideraClassManipBlocoK(db_, empresa());
    tipoMov_ = TipoMovClassManip(db_);
    const bool k = blocoK_ == QLatin1String("S");
    btnAjudaClassificacao->setVisible(k);
    cxbtnK270->setVisible(k);
    OcultaEtiquetas();
    carregaControleAtual();
    HabilitaBotaoK270();
}

void TfrmClassifManipProd::FormClose()
{
    ui::TfrmTempManut::FormClose();
    lista_.Close();
    // Dropping the control with the list means the next showing starts without items from the
    // former one.
    atual_ = ControleClassificacao();
}

// Starts an empty control in atual_. The template's action runs first and puts the page into
// editing; the list is not used to hold the data.
void TfrmClassifManipProd::actNovoExecute()
{
    if (editando_)
        return;
    ui::TfrmTempManut::actNovoExecute();
    editando_ = true;
    if (filiais_.isEmpty())
        carregaFiliais();
    atual_ = ControleClassificacao();
    atual_.codEmp = empresa();
    // Code 0 marks a control not stored yet; saving and processing ask for the right to include
    // when they find it, and for the right to alter otherwise.
    atual_.codControle = 0;
    atual_.statusMov = QStringLiteral("N");
    atual_.blocoK = blocoK_;
    atual_.tipoMov = tipoMov_;
    // Cleared because no branch is chosen yet; HabilitaEtiquetas decides again once there is one.
    modoEtiqueta_ = false;
    mostraControle();
    gradesEditaveis(true);
    CalculaSaldo();
    dblckcbbFilial->setEnabled(true);
    dblckcbbFilial->setFocus();
    OcultaEtiquetas();
    HabilitaBotaoK270();
}

void TfrmClassifManipProd::actAlterarExecute()
{
    if (editando_ || controleAtual() == 0)
        return;
    // Read again from the database before the check, because the control may have been changed or
    // processed since the list was opened.
    carregaControleAtual();
    if (atual_.processado()) {
        MensagemSistema(msg_classificacao::alterarProcessado(), QStringLiteral("I"));
        return;
    }
    ui::TfrmTempManut::actAlterarExecute();
    // The template's action can end without starting the edit; the list's state tells, and
    // editando_ stays false in that case.
    if (!isEditingList())
        return;
    editando_ = true;
    gradesEditaveis(true);
    CalculaSaldo();
    // Sets modoEtiqueta_, which habilitaFilialControle reads next, so these two lines can't change
    // places.
    HabilitaEtiquetas();
    habilitaFilialControle();
    HabilitaBotaoK270();
}

// Looks at the dataset's state, which the template changes, and not at editando_, which this
// window sets afterwards.
bool TfrmClassifManipProd::isEditingList() const
{
    return lista_.State() == db::DatasetState::Edit || lista_.State() == db::DatasetState::Insert;
}

void TfrmClassifManipProd::actSalvarExecute()
{
    if (!editando_)
        return;
    // Takes the focus away from the grids, so that a cell still being edited closes its editor and
    // hands over its text before the checks.
    pgcPrincipal->setFocus();
    try {
        // The second argument tells the rules the purpose: S when saving here, P when processing
        // in btnProcessarClick.
        ValidaDados(atual_, QStringLiteral("S"));
    } catch (const ClassificacaoRecusada &refusal) {
        mostraRecusa(refusal);
        return;
    }
    CalculaSaldo();
    // A balance above zero is allowed but has to be confirmed. Saying no returns to the edit with
    // nothing written.
    if (saldo_ > 0 &&
        !ConfirmacaoSistema(msg_classificacao::saldoPositivoPergunta(), QStringLiteral("N")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      atual_.codControle == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    int saved = 0;
    try {
        // On a refusal or an error the method returns with the edit still open and the items on
        // the screen, so the user can correct them and save again.
        saved = SalvaControle(db_, empresa(), atual_, apelido());
    } catch (const ClassificacaoRecusada &refusal) {
        mostraRecusa(refusal);
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    // The edit has to end before the reload: controleAtual answers 0 until the list is back in
    // Browse state. The list is then reopened on the saved control and atual_ is read from the
    // database.
    sairDaEdicao(QStringLiteral("Gravado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    reabreLista(saved);
    carregaControleAtual();
    HabilitaBotaoK270();
}

void TfrmClassifManipProd::actCancelarExecute()
{
    if (!editando_)
        return;
    // Puts the list back in Browse state, so that the next line finds its current row and replaces
    // the unsaved items in atual_ with the stored control.
    sairDaEdicao(QStringLiteral("Cancelado"));
    carregaControleAtual();
    lblSaldo->setText(QStringLiteral("0,000"));
    QPalette palette = lblSaldo->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    lblSaldo->setPalette(palette);
    saldo_ = 0;
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    HabilitaBotaoK270();
}

// Deletes the current control after reading it again, refusing one already processed, and asking
// the user. The right is checked after the answer and before the deletion.
void TfrmClassifManipProd::actExcluirExecute()
{
    if (editando_ || controleAtual() == 0)
        return;
    carregaControleAtual();
    if (atual_.processado()) {
        MensagemSistema(msg_classificacao::excluirProcessado(), QStringLiteral("I"));
        return;
    }
    // Brings the detail page to the front, so the user sees the control while answering the
    // question.
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    try {
        ExcluiControle(db_, empresa(), atual_.codControle);
    } catch (const ClassificacaoRecusada &refusal) {
        mostraRecusa(refusal);
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    gradesEditaveis(false);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    // The deleted control can't be looked for, so 0 leaves the list on its first row, and
    // carregaControleAtual loads that one or an empty control.
    reabreLista(0);
    carregaControleAtual();
    setStatus(QStringLiteral("Excluido"));
    HabilitaBotaoK270();
}

// Refused during an edit, because the printout is read from the database and would lack the
// changes not saved yet.
void TfrmClassifManipProd::actImprimirExecute()
{
    if (editando_) {
        MensagemSistema(msg_classificacao::salvarAntesImprimir(), QStringLiteral("I"));
        wwdbgNegativaEstoque->setFocus();
        return;
    }
    const int control = controleAtual();
    if (control == 0)
        return;
    try {
        if (mostraImpressao_)
            mostraImpressao_(empresa(), control);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmClassifManipProd::pgcPrincipalChange()
{
    // The template may turn the page change down; the control is then not reloaded.
    if (!ui::TfrmTempManut::pgcPrincipalChange())
        return;
    paginaMudou();
}

// Reloads the control when the page changes. During an edit it does nothing, because the reload
// would replace the items typed so far.
void TfrmClassifManipProd::paginaMudou()
{
    if (editando_)
        return;
    carregaControleAtual();
    CalculaSaldo();
    // The order counts: carregaControleAtual supplies the branch, this line derives modoEtiqueta_
    // from it, and habilitaFilialControle uses both.
    HabilitaEtiquetas();
    habilitaFilialControle();
    HabilitaBotaoK270();
}

void TfrmClassifManipProd::rdbOpc1Click()
{
    ExibeFiltroPesquisa(OpcaoPesquisaClassificacao::Data);
    ckbPorSemelhanca->setEnabled(false);
    // With all records ticked the search controls are disabled and can't take the focus. The same
    // test then decides whether the list is filtered.
    if (!ckbTodosRegistros->isChecked())
        dtpInicio->setFocus();
    Pesquisa(!ckbTodosRegistros->isChecked());
}

void TfrmClassifManipProd::rdbOpc2Click()
{
    ExibeFiltroPesquisa(OpcaoPesquisaClassificacao::Controle);
    // Searching by similarity makes sense for the typed control code alone, so the other two
    // options switch this box off.
    ckbPorSemelhanca->setEnabled(!ckbTodosRegistros->isChecked());
    if (!ckbTodosRegistros->isChecked())
        edtTxtPesquisa->setFocus();
    Pesquisa(!ckbTodosRegistros->isChecked());
}

void TfrmClassifManipProd::rdbOpc3Click()
{
    ExibeFiltroPesquisa(OpcaoPesquisaClassificacao::Status);
    ckbPorSemelhanca->setEnabled(false);
    if (!ckbTodosRegistros->isChecked())
        wwrdgStatus->setFocus();
    Pesquisa(!ckbTodosRegistros->isChecked());
}

void TfrmClassifManipProd::edtTxtPesquisaKeyUp(int key)
{
    // The template decides whether the key starts a search.
    if (ui::TfrmTempManut::edtTxtPesquisaKeyUp(key))
        Pesquisa(!ckbTodosRegistros->isChecked());
}

bool TfrmClassifManipProd::edtTxtPesquisaKeyPress(QChar key)
{
    // The control code is a number, so digits and backspace pass and other characters are dropped.
    return key.isDigit() || key == QChar(u'\b');
}

void TfrmClassifManipProd::sbtPesqPorDataClick()
{
    Pesquisa(!ckbTodosRegistros->isChecked());
}

// Ticking the box turns off the search controls and opens the list without a filter; clearing it
// brings them back and applies the chosen filter again.
void TfrmClassifManipProd::ckbTodosRegistrosClick()
{
    const bool all = ckbTodosRegistros->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(rdbOpc1), static_cast<QWidget *>(rdbOpc2),
                       static_cast<QWidget *>(rdbOpc3), static_cast<QWidget *>(dtpInicio),
                       static_cast<QWidget *>(lblA), static_cast<QWidget *>(dtpFim),
                       static_cast<QWidget *>(sbtPesqPorData), static_cast<QWidget *>(wwrdgStatus)})
        w->setEnabled(!all);
    // The similarity box needs both conditions: a filtered list and the search by control code.
    // Enabling it with the others would open it for dates and status too.
    ckbPorSemelhanca->setEnabled(!all && rdbOpc2->isChecked());
    edtTxtPesquisa->setEnabled(!all);
    Pesquisa(!all);
}

void TfrmClassifManipProd::wwrdgStatusChange()
{
    Pesquisa(!ckbTodosRegistros->isChecked());
}

void TfrmClassifManipProd::btnAddProdNegativaClick()
{
    AdicionaProduto(true);
}

void TfrmClassifManipProd::btnAddProdPositivaClick()
{
    AdicionaProduto(false);
}

void TfrmClassifManipProd::btnRemoveProdNegativaClick()
{
    if (!editando_ || atual_.negativos.isEmpty())
        return;
    const int row = wwdbgNegativaEstoque->currentRow();
    // Without a valid current row the first item is removed; the list is known not to be empty
    // here.
    const int at = row >= 0 && row < atual_.negativos.size() ? row : 0;
    atual_.negativos.removeAt(at);
    // The labels read are emptied with the item.
    atual_.etiquetasNegativas.clear();
    mostraItens();
    CalculaSaldo();
    // With nothing left to take out, the branch may be chosen again.
    if (atual_.negativos.isEmpty())
        dblckcbbFilial->setEnabled(true);
}

void TfrmClassifManipProd::btnRemoveProdPositivaClick()
{
    if (!editando_ || atual_.positivos.isEmpty())
        return;
    const int row = wwdbgPositivaEstoque->currentRow();
    const int at = row >= 0 && row < atual_.positivos.size() ? row : 0;
    atual_.positivos.removeAt(at);
    // New labels are matched to the positive items by position, so the entry at the same index
    // goes too. The list can be shorter than the items, hence the test.
    if (at < atual_.etiquetasPositivas.size())
        atual_.etiquetasPositivas.removeAt(at);
    mostraItens();
    CalculaSaldo();
}

// Checks the current row when a cell is left, for both grids: reads the typed values, refuses a
// repeated product and branch and, on the negative side, compares the quantity with the branch's
// stock. Each path ends by recalculating the balance.
void TfrmClassifManipProd::colExit(bool negativo)
{
    if (!editando_) {
        CalculaSaldo();
        return;
    }
    QTableWidget *grid = negativo ? wwdbgNegativaEstoque : wwdbgPositivaEstoque;
    QList<ItemClassificacao> &list = negativo ? atual_.negativos : atual_.positivos;
    const int row = grid->currentRow();
    if (row < 0 || row >= list.size()) {
        CalculaSaldo();
        return;
    }
    // What the grid holds now.
    leGrade(grid, row, ColQuantidade);
    if (!negativo)
        leGrade(grid, row, ColFator);
    // A copy, because the row may be removed from the list or its quantity set to 0 further down
    // while these values are still in use.
    const ItemClassificacao it = list[row];
    const LadoClassificacao side =
        negativo ? LadoClassificacao::Negativo : LadoClassificacao::Positivo;
    if (it.codDiv > 0) {
        try {
            ValidaDuplicidade(atual_, it.codProd, it.codDiv, it.item, side);
        } catch (const ClassificacaoRecusada &refusal) {
            mostraRecusa(refusal);
            // The repeated row is taken out, not corrected. On the negative side its labels go
            // with it.
            if (negativo)
                removeItemNegativo(row);
            else
                list.removeAt(row);
            mostraItens();
            if (atual_.negativos.isEmpty())
                habilitaFilialControle();
            CalculaSaldo();
            return;
        }
    }
    if (negativo && it.codDiv > 0) {
        // Stock matters for the side that is taken out; products put in have no such limit.
        const double stock = EstoqueFilial(db_, empresa(), it.codDiv, it.codProd, atual_.tipoMov);
        // With a stock of 10, a quantity of 10 passes and 12 is reported and set back to 0, with
        // the item kept. With a stock of 0 or less there is nothing to take, and the item itself
        // is removed.
        if (stock > 0 && stock < it.qtd) {
            MensagemSistema(msg_classificacao::quantidadeMaiorQueSaldo(), QStringLiteral("E"));
            list[row].qtd = 0;
            mostraItens();
        } else if (stock <= 0) {
            MensagemSistema(msg_classificacao::semSaldoNaFilial(), QStringLiteral("I"));
            removeItemNegativo(row);
            mostraItens();
            if (atual_.negativos.isEmpty())
                habilitaFilialControle();
        }
    }
    CalculaSaldo();
}

void TfrmClassifManipProd::wwdbgNegativaEstoqueColExit()
{
    colExit(true);
}

void TfrmClassifManipProd::wwdbgPositivaEstoqueColExit()
{
    colExit(false);
}

// True lets the key through. The filter covers the quantity column, where digits, the decimal
// comma and backspace pass, so neither a minus sign nor a thousands point can be typed.
bool TfrmClassifManipProd::wwdbgNegativaEstoqueKeyPress(QChar key) const
{
    if (wwdbgNegativaEstoque->currentColumn() != ColQuantidade)
        return true;
    return key.isDigit() || key == QLatin1Char(',') || key == QChar(u'\b');
}

bool TfrmClassifManipProd::wwdbgPositivaEstoqueKeyPress(QChar key) const
{
    // The factor column isn't filtered here; a text there that is not a number is read as 0 by
    // leGrade.
    if (wwdbgPositivaEstoque->currentColumn() != ColQuantidade)
        return true;
    return key.isDigit() || key == QLatin1Char(',') || key == QChar(u'\b');
}

// Processes the control: confirmation, checks of data and stock, the user's right, the processing
// itself and then the labels. Until ProcessaControle has succeeded, each way out leaves the edit
// open with atual_ unchanged by it.
void TfrmClassifManipProd::btnProcessarClick()
{
    if (!editando_)
        return;
    if (!ConfirmacaoSistema(msg_classificacao::confirmaProcessamento(apelido()),
                            QStringLiteral("N")))
        return;
    setStatus(msg_classificacao::validandoDados());
    try {
        ValidaDados(atual_, QStringLiteral("P"));
        ValidaEstoque(db_, empresa(), atual_);
    } catch (const ClassificacaoRecusada &refusal) {
        setStatus(QString());
        mostraRecusa(refusal);
        return;
    } catch (const Error &e) {
        setStatus(QString());
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    CalculaSaldo();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db_, empresa(), user.userCode, sistema(), menu(), item(),
                      atual_.codControle == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    setStatus(msg_classificacao::atualizandoEstoques());
    // Noted before the processing, so the decision to print rests on the labels the user read and
    // not on what the call leaves in the control.
    const bool comEtiquetas = etiquetasAtivas();
    // ProcessaControle works on a copy. If it fails halfway, atual_ still holds the control as the
    // user typed it and can be processed again.
    ControleClassificacao processado = atual_;
    int saved = 0;
    try {
        saved =
            ProcessaControle(db_, empresa(), processado, apelido(), CriaTrocaEtiquetas(apelido()));
    } catch (const ClassificacaoRecusada &refusal) {
        setStatus(QString());
        mostraRecusa(refusal);
        return;
    } catch (const Error &e) {
        setStatus(QString());
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    // Reported only once everything is committed.
    atual_ = processado;
    setStatus(QString());
    MensagemSistema(msg_classificacao::sucessoProcessamento(), QStringLiteral("I"));
    // Printing has its own catch: the stock is already changed, so a printer error is shown and
    // the closing steps below still run.
    if (comEtiquetas && !atual_.etiquetasPositivas.isEmpty()) {
        try {
            if (imprimeEtiquetas_)
                imprimeEtiquetas_(atual_);
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
        }
    }
    // Same order as after saving: leave the edit, reopen the list on the control, then reload it
    // from the database.
    sairDaEdicao(QStringLiteral("Gravado"));
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    reabreLista(saved);
    carregaControleAtual();
    HabilitaBotaoK270();
}

// Takes the branch chosen by the user; changes made while the combo is filled are left out by the
// flag.
void TfrmClassifManipProd::adodtsClassifManipProdCOD_DIVChange()
{
    if (preenchendo_ || !editando_)
        return;
    atual_.codDiv = dblckcbbFilial->currentData().toInt();
    if (atual_.modoBlocoK()) {
        // In Block K mode the items belong to the control's branch, so a new choice is copied to
        // both sides and the grids are redrawn with that branch's stock. In the other mode each
        // item keeps its own.
        for (ItemClassificacao &it : atual_.negativos)
            it.codDiv = atual_.codDiv;
        for (ItemClassificacao &it : atual_.positivos)
            it.codDiv = atual_.codDiv;
        mostraItens();
    }
    dblckcbbFilialExit();
}

// Without a branch there is nothing to look up. Otherwise the label controls are brought in line
// with it, and the cursor goes to the label box if that is now on the screen.
void TfrmClassifManipProd::dblckcbbFilialExit()
{
    if (atual_.codDiv <= 0)
        return;
    HabilitaEtiquetas();
    if (edtProCodBar->isVisible())
        edtProCodBar->setFocus();
}

void TfrmClassifManipProd::btnAjudaClassificacaoClick()
{
    MensagemSistema(msg_classificacao::ajudaUnidades(), QStringLiteral("I"));
}

void TfrmClassifManipProd::cxbtnK270Click()
{
    // The button's state follows the same rule, but the control may have changed since it was set,
    // so it is tested again here.
    if (controleAtual() == 0 || !atual_.processado())
        return;
    if (abreCorrecao_)
        abreCorrecao_(empresa(), atual_.codDiv, atual_.codControle);
}

void TfrmClassifManipProd::edtProCodBarKeyDown(int key)
{
    // Enter ends a reading; other keys just add to the text.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString code = edtProCodBar->text().trimmed();
    if (code.isEmpty() || !editando_)
        return;
    try {
        LeEtiquetaClassificacao(db_, empresa(), atual_, code);
    } catch (const LeituraEtiquetaRecusada &refusal) {
        MensagemSistema(refusal.message(), refusal.tipo());
        switch (refusal.foco()) {
        case FocoLeituraEtiqueta::Filial:
            // The code stays in the box here, so it can be entered again once a branch is chosen.
            // The other two cases clear it.
            dblckcbbFilial->setFocus();
            break;
        case FocoLeituraEtiqueta::GradeNegativa:
            edtProCodBar->clear();
            wwdbgNegativaEstoque->setFocus();
            break;
        case FocoLeituraEtiqueta::CaixaEtiqueta:
            edtProCodBar->clear();
            edtProCodBar->setFocus();
            break;
        }
        return;
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        edtProCodBar->clear();
        edtProCodBar->setFocus();
        return;
    }
    // The reading has changed atual_, so grids and balance follow. The branch is then locked,
    // because the labels read belong to it, and the empty box is ready for the next label.
    mostraItens();
    CalculaSaldo();
    dblckcbbFilial->setEnabled(false);
    edtProCodBar->clear();
    edtProCodBar->setFocus();
}

void TfrmClassifManipProd::btnImprimirClick()
{
    if (!atual_.modoBlocoK() || !modoEtiqueta_)
        return;
    // There are no new labels until the control has some positive ones, so the user gets a message
    // in place of an empty print.
    if (atual_.etiquetasPositivas.isEmpty()) {
        MensagemSistema(msg_etiquetas::semEtiquetas(), QStringLiteral("I"));
        return;
    }
    try {
        if (imprimeEtiquetas_)
            imprimeEtiquetas_(atual_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmClassifManipProd::btnExpandNegBeforeExpand()
{
    expandido_ = true;
    // Filled before it is shown, so the labels on the screen are those of the row current now.
    mostraEtiquetasNegativas();
    wwdbgEtiquetasNegativas->setVisible(true);
}

void TfrmClassifManipProd::btnExpandNegAfterCollapse()
{
    expandido_ = false;
    wwdbgEtiquetasNegativas->setVisible(false);
}

} // namespace tarvo::stock

namespace tarvo::stock {

// Prints the new labels of a control. The first label stands for the whole set: its branch gives
// the model, its product the description, and its data the kind and with it the printer.
void TfrmClassifManipProd::ImprimeEtiquetas(const ControleClassificacao &controle)
{
    if (controle.etiquetasPositivas.isEmpty())
        return;
    const EtiquetaClassificacao &atual = controle.etiquetasPositivas.first();
    QString modelo;
    try {
        // Read before the question is asked, so a failure here ends with its message and the user
        // isn't asked about a print that can't be made.
        modelo = ModeloEtiquetaFilial(db_, empresa(), atual.codDiv);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    try {
        if (!ConfirmacaoSistema(PerguntaImprimirEtiquetas(apelido()), QStringLiteral("S")))
            return;
        const QString tipo = TipoImpressaoEtiqueta(atual);
        const QString descricao = DescricaoProdutoEtiqueta(db_, empresa(), atual.codProd);
        const FormaImpressaoEtiqueta forma = FormaImpressao(modelo, tipo);
        const QString impressora = barcode::ImpressoraEtiquetasCodeBar(db_, tipo);
        // Custom layouts get the bar codes alone and look up the rest by them; the fixed forms
        // below get the label data straight from the control.
        if (forma == FormaImpressaoEtiqueta::Personalizada) {
            // The users' layouts of the new labels, each by its product's layout of the kind.
            QStringList codigos;
            for (const EtiquetaClassificacao &e : controle.etiquetasPositivas)
                codigos << e.codBarras;
            report::printDocument(barcode::EtiquetasPersonalizadas(db_, empresa(), codigos, tipo),
                                  impressora);
            return;
        }
        report::printDocument(barcode::EtiquetasFixas(forma, controle.etiquetasPositivas, descricao),
                              impressora);
    } catch (const Error &e) {
        // Printing runs after the processing's commit: nothing to undo.
        setStatus(QString());
        MensagemSistema(msg_etiquetas::erroImpressao(e.message()), QStringLiteral("E"));
    }
}

} // namespace tarvo::stock
