/*
 * Builds and fills the wizard's read-only grids and trees, and keeps them ordered by a clicked
 * title. A fill writes each row's list position and sort keys into item roles, so formatted text
 * never decides the order and a sorted row can still be traced to its list entry. The chosen order
 * lives in dynamic properties of the view, not in the model, which is why it outlives a refill.
 * Tree rows carry an empty child that is swapped for a details grid on first expansion. Callers
 * must set the model on the view before filling it, because ordering and expansion both reach the
 * model through the view.
 */
#include "sales/ui/frm_assistente_composicao_kit_grade.h"

#include "framework/core/format_float.h"
#include "framework/ui/grid_defaults.h"

#include "framework/db/database.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The list row each grid row stands for, and the value a title click orders by.
constexpr int PapelLinhaLista = Qt::UserRole + 1;
constexpr int PapelOrdem = Qt::UserRole + 2;

// Kept on a tree row's placeholder child. A refill destroys the placeholders and this mark with
// them, so details are built afresh from the new data.
constexpr int PapelDetalheCarregado = Qt::UserRole + 3;

// Texts order as a clerk reads them: "Água" beside "Agua", not after "Z".
QString chaveOrdemTexto(const QString &texto)
{
    QString chave;
    // Form D splits "Á" into "A" plus a combining accent, and the accent is then skipped: "Água"
    // ends up as "agua".
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c;
    return chave.toCaseFolded();
}

// The two views share no header accessor in their base class. Whatever is not a table is cast to a
// tree unchecked, so only these two kinds may be passed.
QHeaderView *cabecalho(const QAbstractItemView *grade)
{
    if (auto *t = qobject_cast<const QTableView *>(grade))
        return t->horizontalHeader();
    return static_cast<const QTreeView *>(grade)->header();
}

int larguraColuna(const QAbstractItemView *grade, int coluna)
{
    if (auto *t = qobject_cast<const QTableView *>(grade))
        return t->columnWidth(coluna);
    return static_cast<const QTreeView *>(grade)->columnWidth(coluna);
}

void ajustaColunas(QAbstractItemView *grade, const QList<ColunaGrade> &colunas)
{
    auto *tabela = qobject_cast<QTableView *>(grade);
    auto *arvore = qobject_cast<QTreeView *>(grade);
    for (int c = 0; c < colunas.size(); ++c) {
        if (tabela)
            tabela->resizeColumnToContents(c);
        else
            arvore->resizeColumnToContents(c);
        // Names keep room for a long description even while the list is empty.
        if (colunas[c].tipo == ColunaGrade::Texto && (colunas[c].titulo.startsWith(u"Descri"_s) ||
                                                 colunas[c].titulo.startsWith(u"Raz"_s))) {
            // 180 pixels is a floor, not a fixed width: a column measured at 95 grows to 180, one
            // measured at 240 stays at 240.
            const int largura = std::max(larguraColuna(grade, c), 180);
            if (tabela)
                tabela->setColumnWidth(c, largura);
            else
                arvore->setColumnWidth(c, largura);
        }
    }
}

// The column of the title the grid is ordered by, -1 for none (or when the grid now shows
// other columns), and its direction.
int colunaOrdem(const QAbstractItemView *grade)
{
    // The order is remembered by title and not by column number, so it still finds its column if a
    // refill puts the columns in other positions.
    const QVariant titulo = grade->property("tarvoOrdemTitulo");
    const QAbstractItemModel *model = grade->model();
    if (!titulo.isValid() || !model)
        return -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == titulo.toString())
            return c;
    return -1;
}

Qt::SortOrder direcaoOrdem(const QAbstractItemView *grade)
{
    // An unset property reads as 0, which is Qt::AscendingOrder.
    return Qt::SortOrder(grade->property("tarvoOrdem").toInt());
}

// Runs after a fill, when the rows are back in list order. If the remembered title is gone, the
// order is forgotten and the arrow removed, so the header never shows an order the rows don't
// have.
void reaplicaOrdem(QAbstractItemView *grade, QStandardItemModel *model)
{
    const int coluna = colunaOrdem(grade);
    if (coluna < 0) {
        grade->setProperty("tarvoOrdemTitulo", QVariant());
        cabecalho(grade)->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    model->sort(coluna, direcaoOrdem(grade));
    cabecalho(grade)->setSortIndicator(coluna, direcaoOrdem(grade));
}

} // namespace

QTableView *criaGrade(QWidget *parent, const QString &nome)
{
    auto *grade = new QTableView(parent);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setVisible(false);
    ui::applyGridDefaults(grade);
    return grade;
}

QLineEdit *campoLeitura(QWidget *parent, const QString &nome, bool direita)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    // Keeps the Tab key and clicks from stopping on a field that can't be typed in.
    e->setFocusPolicy(Qt::NoFocus);
    if (direita)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// The left join still yields the state when the address has no matching city. A failed query is
// swallowed and gives the same empty pair as a missing address, so callers can't tell the two
// apart.
std::pair<QString, QString> CidadeUFEndereco(db::Database &db, int company, int customer,
                                             int address)
{
    try {
        QSqlQuery q =
            db.exec(u"SELECT C.DESCRICAO, E.UF FROM TCLIENTES_ENDERECOS E LEFT JOIN TCIDADES C ON"
                    " C.COD_EMP = E.COD_EMP AND C.COD_CID = E.COD_CID WHERE E.COD_EMP = ? AND"
                    " E.COD_CLI = ? AND E.COD_ENDERECO = ?"_s,
                    {company, customer, address});
        if (q.next())
            return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    } catch (const std::exception &) {
        // City and state only inform the page.
    }
    return {};
}

// Values are matched to columns by position. The steps depend on their order: clear, titles, rows,
// sort role, sort, and widths last, since they are measured from the contents.
void preencheGrade(QAbstractItemView *grade, QStandardItemModel *model,
                   const QList<ColunaGrade> &colunas, const QList<LinhaGrade> &linhas)
{
    model->clear();
    QStringList titulos;
    for (const ColunaGrade &c : colunas)
        titulos << c.titulo;
    model->setHorizontalHeaderLabels(titulos);
    for (const LinhaGrade &l : linhas) {
        QList<QStandardItem *> celulas;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            // A row shorter than the column list yields an invalid value here instead of an
            // out-of-range access: blank for texts and integers, zero for amounts, unticked for
            // marks.
            const QVariant v = l.valores.value(i);
            auto *item = new QStandardItem;
            item->setEditable(false);
            switch (colunas[i].tipo) {
            case ColunaGrade::Marca:
                item->setCheckable(true);
                item->setCheckState(v.toBool() ? Qt::Checked : Qt::Unchecked);
                break;
            case ColunaGrade::Texto:
                item->setText(v.toString().trimmed());
                break;
            case ColunaGrade::Inteiro:
                // A null integer shows blank while a real 0 shows "0".
                item->setText(v.toInt() == 0 && v.isNull() ? QString() : v.toString());
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case ColunaGrade::Quantidade:
                item->setText(formatFloat(u"#,##0.000"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case ColunaGrade::Dinheiro:
                item->setText(formatFloat(u"#,##0.00"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case ColunaGrade::Peso:
                item->setText(formatFloat(u"#,##0.000"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            if (l.vermelha)
                item->setForeground(Qt::red);
            // Ordering uses the raw number, since as text a formatted 1000 would come before 200.
            // Tick columns get no key.
            if (colunas[i].tipo == ColunaGrade::Texto)
                item->setData(chaveOrdemTexto(item->text()), PapelOrdem);
            else if (colunas[i].tipo != ColunaGrade::Marca)
                item->setData(v.toDouble(), PapelOrdem);
            // The row is not appended yet, so the row count is its own list position: 0 for the
            // first, 1 for the second. Only column 0 carries it, and linhaDaLista reads it from
            // there after any sort.
            if (i == 0)
                item->setData(int(model->rowCount()), PapelLinhaLista);
            celulas << item;
        }
        // A tree's row holds the place of its details, built when first expanded.
        if (qobject_cast<QTreeView *>(grade)) {
            // Without a child the tree would offer nothing to expand. It is neither editable nor
            // selectable, being only the spot where the details grid is laid.
            auto *lugar = new QStandardItem;
            lugar->setEditable(false);
            lugar->setSelectable(false);
            celulas.first()->appendRow(lugar);
        }
        model->appendRow(celulas);
    }
    // Must come before the order is reapplied, or the sort would compare the displayed text.
    model->setSortRole(PapelOrdem);
    reaplicaOrdem(grade, model);
    ajustaColunas(grade, colunas);
}

// `detalhe` may return null for no details; otherwise its grid must already have a model, because
// the height is worked out from the row count.
QTreeView *criaArvore(QWidget *parent, const QString &nome,
                      std::function<QTableView *(int linhaLista, QWidget *parent)> detalhe)
{
    auto *arvore = new QTreeView(parent);
    arvore->setObjectName(nome);
    arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    arvore->setSelectionBehavior(QAbstractItemView::SelectRows);
    arvore->setSelectionMode(QAbstractItemView::SingleSelection);
    // A placeholder row grows as tall as the grid laid on it, so rows can't share one height.
    arvore->setUniformRowHeights(false);
    arvore->setAllColumnsShowFocus(true);
    arvore->setItemsExpandable(true);
    arvore->setExpandsOnDoubleClick(false);
    // The last column takes the spare width, so an expanded row's details get it all.
    arvore->header()->setStretchLastSection(true);
    QObject::connect(arvore, &QTreeView::expanded, arvore, [arvore, detalhe](const QModelIndex &i) {
        auto *model = qobject_cast<QStandardItemModel *>(arvore->model());
        // Only top-level rows have details.
        if (!model || i.parent().isValid())
            return;
        QStandardItem *linha = model->itemFromIndex(i.siblingAtColumn(0));
        QStandardItem *lugar = linha ? linha->child(0) : nullptr;
        if (!lugar || lugar->data(PapelDetalheCarregado).toBool())
            return;
        // Marked before the grid is built, so a null result is not asked for again until the next
        // fill.
        lugar->setData(true, PapelDetalheCarregado);
        QTableView *grade = detalhe(linhaDaLista(i), arvore);
        if (!grade)
            return;
        grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Every row in sight, and room for the sideways scroll bar of the wide ones.
        const int altura = grade->horizontalHeader()->sizeHint().height() +
                           grade->verticalHeader()->defaultSectionSize() *
                               grade->model()->rowCount() +
                           grade->horizontalScrollBar()->sizeHint().height() +
                           2 * grade->frameWidth() + 4;
        // With a 24-pixel header, 24-pixel rows and 22 pixels of extras, 3 rows need 118 and get
        // it; 20 rows need 526, are cut to 240 and scroll inside.
        grade->setFixedHeight(std::clamp(altura, 60, 240));
        // Lets the placeholder's first cell run across the whole tree; otherwise the details would
        // be squeezed into the first column.
        arvore->setFirstColumnSpanned(0, i.siblingAtColumn(0), true);
        arvore->setIndexWidget(lugar->index(), grade);
    });
    return arvore;
}

// Takes the grid row, not the list row; after a title click the two differ, and linhaDaGrade
// converts.
QTableView *detalheDaLinha(const QTreeView *arvore, int linhaGrade)
{
    const QAbstractItemModel *model = arvore->model();
    if (!model || linhaGrade < 0 || linhaGrade >= model->rowCount())
        return nullptr;
    const QModelIndex lugar = model->index(0, 0, model->index(linhaGrade, 0));
    return qobject_cast<QTableView *>(arvore->indexWidget(lugar));
}

// The view's own sorting stays off: the click handler sorts the model itself, so it can refuse
// tick columns and record the order for the next fill.
void ordenaPeloTitulo(QAbstractItemView *grade)
{
    QHeaderView *h = cabecalho(grade);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    QObject::connect(h, &QHeaderView::sectionClicked, grade, [grade, h](int coluna) {
        auto *model = qobject_cast<QStandardItemModel *>(grade->model());
        if (!model || coluna < 0 || coluna >= model->columnCount())
            return;
        // A tick column is not an order.
        if (QStandardItem *item = model->item(0, coluna); item && item->isCheckable()) {
            // The header moved its arrow on the click, so it goes back to the column really in
            // use, or to none.
            h->setSortIndicator(colunaOrdem(grade), direcaoOrdem(grade));
            return;
        }
        const QModelIndex atual = grade->currentIndex();
        // Noted before the sort, because the grid row numbers change under it.
        const int linha = linhaDaLista(atual);
        // The header has already turned its indicator on its own: it is set to ours.
        const Qt::SortOrder ordem =
            coluna == colunaOrdem(grade) && direcaoOrdem(grade) == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        grade->setProperty("tarvoOrdemTitulo", model->headerData(coluna, Qt::Horizontal));
        grade->setProperty("tarvoOrdem", int(ordem));
        h->setSortIndicator(coluna, ordem);
        model->sort(coluna, ordem);
        // The same record stays current.
        if (const int r = linhaDaGrade(grade, linha); r >= 0)
            grade->setCurrentIndex(model->index(r, std::max(0, atual.column())));
    });
}

// Climbs to the top-level row first, since only those carry the list position. A model that was
// not filled by preencheGrade has none, and the row's own number is used.
int linhaDaLista(const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    QModelIndex linha = index;
    while (linha.parent().isValid())
        linha = linha.parent();
    const QVariant v = linha.sibling(linha.row(), 0).data(PapelLinhaLista);
    return v.isValid() ? v.toInt() : linha.row();
}

// The reverse mapping scans the rows, as a sort can leave a list row anywhere.
int linhaDaGrade(const QAbstractItemView *grade, int linhaLista)
{
    const QAbstractItemModel *model = grade->model();
    if (!model || linhaLista < 0)
        return -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (linhaDaLista(model->index(r, 0)) == linhaLista)
            return r;
    return -1;
}

} // namespace tarvo::sales
