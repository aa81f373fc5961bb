/*
 * Lets the user pick a payable title, one of several titles already found, or a creditor, from
 * read-only grids over datasets. The choice is the dataset's current row: the mouse handlers move
 * it through the model, and the result getters read it back from the dataset, not from the grid's
 * selection. Two of the dialogs own their dataset and rebuild its SQL at each search, while the
 * title selector works directly on the caller's. Captions are tied to field names, so they must be
 * registered before an opening or applied to a dataset already open.
 */
#include "payables/ui/frm_pesq_titulo.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

QTableView *grade(QWidget *parent, db::DatasetModel *model, const QString &name)
{
    auto *g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Without this a click would only paint the row as selected; the dataset would stay where it
    // was and the getters would answer for another row.
    QObject::connect(g, &QTableView::clicked, model,
                     [model](const QModelIndex &i) { model->setCurrentRow(i.row()); });
    return g;
}

bool enter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Qt gives the main key and the keypad key different codes, so both are tested.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int inteiro(const db::Dataset &d, const QString &campo)
{
    // Answers 0 for a closed or empty dataset, so callers can ask for a code without first
    // checking that there is a row.
    if (!d.Active() || d.IsEmpty())
        return 0;
    return const_cast<db::Dataset &>(d).FieldByName(campo).AsInteger();
}

void rotula(db::Dataset &d, const QList<QPair<QString, QString>> &rotulos)
{
    if (!d.Active())
        return;
    // A field the query does not return is passed over, so one list can serve queries with
    // different columns, such as the title selector's, which names both FANTASIA and DESCRICAO.
    for (const auto &[campo, rotulo] : rotulos)
        if (db::Field *f = d.FindField(campo)) {
            f->SetDisplayLabel(rotulo);
            // Amounts to the cent, as every money column shows.
            if (campo.startsWith(u"VR_"_s))
                f->SetDisplayFormat(u"#,##0.00"_s);
        }
}

} // namespace

void RotulaColunas(db::Dataset &d, const QList<QPair<QString, QString>> &rotulos)
{
    // Covers a dataset that is already open; on a closed one this does nothing and the handler
    // below does the work.
    rotula(d, rotulos);
    // The list is copied into the handler, which outlives this call. The assignment replaces any
    // AfterOpen the dataset had, so use it only on datasets whose handler may be lost.
    d.AfterOpen = [rotulos](db::Dataset &aberto) { rotula(aberto, rotulos); };
}

// With these window flags the title bar carries no close button, so the mouse leaves the dialog
// without a choice through "Fechar".
TfrmPesqTitulo::TfrmPesqTitulo(db::Database &db, int company, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db),
      company_(company), titulos_(std::make_unique<db::Dataset>(db))
{
    setObjectName(u"frmPesqTitulo"_s);
    setWindowTitle(u":: Pesquisa Titulo ::"_s);
    setModal(true);
    rbDataEmissao = new QRadioButton(u"Data de Emissão"_s, this);
    rbDataEmissao->setObjectName(u"rbDataEmissao"_s);
    rbDataEmissao->setChecked(true);
    rbNumeroTitulo = new QRadioButton(u"Número Título"_s, this);
    rbNumeroTitulo->setObjectName(u"rbNumeroTitulo"_s);
    dtpInicio = new QDateEdit(QDate::currentDate(), this);
    dtpInicio->setObjectName(u"dtpInicio"_s);
    dtpFim = new QDateEdit(QDate::currentDate(), this);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(u"edtNumero"_s);
    edtNumero->setMaxLength(9);
    // Only digits, and at most nine of them, get into the box, so the conversion to a number in
    // Pesquisa cannot fail on letters or overflow. A blank box remains possible and is handled
    // there.
    edtNumero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtNumero));
    cbxColuna = new QComboBox(this);
    cbxColuna->setObjectName(u"cbxColuna"_s);
    cbxColuna->addItems({u"Documento"_s, u"Lançamento"_s});
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    chkTodos = new QCheckBox(u"Todos os registros"_s, this);
    chkTodos->setObjectName(u"chkTodos"_s);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // Registered before the first search, so the captions are applied as soon as that opening
    // brings the fields.
    RotulaColunas(*titulos_, {{u"COD_DIV"_s, u"Filial"_s},
                              {u"COD_FORN"_s, u"Código"_s},
                              {u"DESCRICAO"_s, u"Fornecedor"_s},
                              {u"DOC"_s, u"Documento"_s},
                              {u"TITULO"_s, u"Lançamento"_s},
                              {u"TIPO_TITULO"_s, u"Tipo"_s},
                              {u"PARCELA"_s, u"Par."_s},
                              {u"VR_PARCELA"_s, u"Vr.Parcela"_s},
                              {u"VR_TOTAL"_s, u"Vr.Total"_s},
                              {u"DT_EMISSAO"_s, u"Dt.Emissão"_s},
                              {u"DT_VENCTO"_s, u"Dt. Vencto"_s},
                              {u"DT_PAGTO"_s, u"Dt.Pagto"_s}});
    // The filter widgets exist by now and still hold their defaults, so this lists the supplier
    // titles issued today. Tipo and CodCredor can only be set by the caller afterwards and count
    // from the next Pesquisa on.
    Pesquisa(); // the columns, before the grid shows them
    model_ = new db::DatasetModel(titulos_.get(), this);
    model_->setReadOnly(true);
    grdTitulos = grade(this, model_, u"grdTitulos"_s);

    auto *criterio = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rbDataEmissao, dtpInicio, dtpFim,
                                                       rbNumeroTitulo, cbxColuna, edtNumero,
                                                       chkSemelhanca})
        criterio->addWidget(w);
    criterio->addStretch();
    auto *barra = new QHBoxLayout;
    barra->addWidget(chkTodos);
    barra->addStretch();
    barra->addWidget(btnPesquisar);
    barra->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criterio);
    layout->addWidget(grdTitulos, 1);
    layout->addLayout(barra);
    resize(1120, 480);
    // The toggles are not connected yet, so the first state of the filter fields has to be set by
    // hand.
    mostraCriterio();

    // The two radio buttons share a parent and exclude each other, so listening to one of them
    // catches the change in both directions.
    connect(rbDataEmissao, &QRadioButton::toggled, this, [this] { mostraCriterio(); });
    // Ticking or clearing the box searches again at once; a change of criterion, date or number
    // waits for "Pesquisar".
    connect(chkTodos, &QCheckBox::toggled, this, [this](bool todos) {
        mostraCriterio();
        if (!todos)
            edtNumero->setFocus();
        ui::guarded([this] { Pesquisa(); });
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPesqTitulo::btnFecharClick);
    connect(grdTitulos, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // The row is made current before the dialog ends, because the caller reads CodForn, Titulo
        // and DtPagto from it afterwards.
        model_->setCurrentRow(i.row());
        accept();
    });
    auto *fechar = new QShortcut(QKeySequence(u"Ctrl+F"_s), this);
    connect(fechar, &QShortcut::activated, this, &TfrmPesqTitulo::btnFecharClick);
}

// Defined here, where db::Dataset is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfrmPesqTitulo::~TfrmPesqTitulo() = default;

void TfrmPesqTitulo::mostraCriterio()
{
    const bool data = rbDataEmissao->isChecked();
    dtpInicio->setVisible(data);
    dtpFim->setVisible(data);
    edtNumero->setVisible(!data);
    cbxColuna->setVisible(!data);
    chkSemelhanca->setVisible(!data);
    edtNumero->setEnabled(!chkTodos->isChecked());
    chkSemelhanca->setEnabled(!chkTodos->isChecked());
}

void TfrmPesqTitulo::Pesquisa()
{
    // Anything but "D" is read as supplier, including the "C" that btnFecharClick leaves behind.
    const bool fornecedor = Tipo.trimmed() != u"D"_s;
    // One row comes out per instalment: a title in three instalments appears three times, each
    // with its own VR_PARCELA and the same VR_TOTAL. COD_FORN holds the supplier or the expense
    // account according to the kind, which is why the joined table changes. The joins are inner,
    // so a title with no instalment or no matching creditor is not listed.
    QString sql =
        u"SELECT T.COD_DIV, T.COD_FORN, "_s +
        (fornecedor ? u"F.RAZAO_SOCIAL"_s : u"C.DESCRICAO"_s) +
        u" AS DESCRICAO, T.DOC, T.TITULO, T.TIPO_TITULO, P.PARCELA, P.VR_PARCELA, T.VR_TOTAL,"
        " T.DT_EMISSAO, P.DT_VENCTO, P.DT_PAGTO FROM CP_TITULOS T JOIN CP_PARCELAS P ON"
        " P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND"
        " P.TIPO = T.TIPO_TITULO "_s +
        (fornecedor ? u"JOIN TFORNECEDOR F ON F.COD_EMP = T.COD_EMP AND F.COD_FORN = T.COD_FORN"_s
                    : u"JOIN CP_CONTASDESP C ON C.COD_EMP = T.COD_EMP AND C.COD_CONTA = T.COD_FORN"_s) +
        u" WHERE T.COD_EMP = ? AND T.FLAG = ?"_s;
    // Values are bound by position, so each condition added below must append its "?" and its
    // value together. Creditor 15 and document 1234 give company, "F", 15, 1234.
    QVariantList params{company_, fornecedor ? u"F"_s : u"D"_s};
    if (CodCredor) {
        sql += u" AND T.COD_FORN = ?"_s;
        params << *CodCredor;
    }
    const QString numero = edtNumero ? edtNumero->text().trimmed() : QString();
    const bool todos = !chkTodos || chkTodos->isChecked();
    if (!todos && rbDataEmissao->isChecked()) {
        sql += u" AND T.DT_EMISSAO BETWEEN ? AND ?"_s;
        // Both end dates are included, and a start later than the end simply finds nothing.
        params << dtpInicio->date() << dtpFim->date();
    } else if (!todos && !numero.isEmpty()) {
        const QString coluna = cbxColuna->currentIndex() == 1 ? u"T.TITULO"_s : u"T.DOC"_s;
        if (chkSemelhanca->isChecked()) {
            // The column is compared as text here, so that 123 also finds 51234.
            sql += u" AND CAST("_s + coluna + u" AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(numero);
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << numero.toLongLong();
        }
    }
    db::Dataset &d = *titulos_;
    d.Close();
    // The order keeps the instalments of a title together and in sequence within the issue date.
    d.setSql(sql + u" ORDER BY T.DT_EMISSAO, T.TITULO, P.PARCELA"_s);
    d.setParams(params);
    // An error while opening is not caught here but goes on to the caller, hence the guarded calls
    // in the button and check box handlers.
    d.Open();
}

void TfrmPesqTitulo::btnFecharClick()
{
    // "C" is how the caller learns that nothing was taken. A dialog used again needs Tipo set
    // anew, or the next search would treat it as supplier.
    Tipo = u"C"_s;
    reject();
}

int TfrmPesqTitulo::CodForn() const
{
    return inteiro(*titulos_, u"COD_FORN"_s);
}

int TfrmPesqTitulo::Titulo() const
{
    return inteiro(*titulos_, u"TITULO"_s);
}

QDate TfrmPesqTitulo::DtPagto() const
{
    // Without a row the date returned is a null QDate, which isValid() tells apart from a real
    // payment date.
    if (!titulos_->Active() || titulos_->IsEmpty())
        return {};
    return titulos_->FieldByName(u"DT_PAGTO"_s).AsDate();
}

// Only a reference is kept: the caller's dataset must already be open, must outlive the dialog,
// and stays on the row chosen here after it closes.
TfrmSelTitPG::TfrmSelTitPG(db::Dataset &qry_ConsTitulos, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      titulos_(qry_ConsTitulos)
{
    setObjectName(u"frmSelTitPG"_s);
    setWindowTitle(u":: Selecionar Titulo a Pagar ::"_s);
    setModal(true);
    // The caller's list keeps its own handlers: the captions are set on it as it stands.
    rotula(titulos_, {{u"COD_DIV"_s, u"Fil."_s},
                      {u"COD_FORN"_s, u"Cod.Forn."_s},
                      {u"TITULO"_s, u"Título"_s},
                      {u"TIPO_TITULO"_s, u"Tipo"_s},
                      {u"DT_EMISSAO"_s, u"Emissão"_s},
                      {u"DT_VENCTO"_s, u"Vencto"_s},
                      {u"VR_PARCELA"_s, u"Vr.Parc."_s},
                      {u"FANTASIA"_s, u"Fornec."_s},
                      {u"DESCRICAO"_s, u"Despesa"_s}});
    model_ = new db::DatasetModel(&titulos_, this);
    model_->setReadOnly(true);
    grdTitulos = grade(this, model_, u"grdTitulos"_s);
    // The grid receives the keys while it has the focus, so Enter has to be caught there before
    // the table handles it.
    grdTitulos->installEventFilter(this);
    connect(grdTitulos, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        model_->setCurrentRow(i.row());
        accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdTitulos);
    resize(760, 320);
}

bool TfrmSelTitPG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdTitulos && enter(event)) {
        // Enter takes the dataset's current row as it stands; only the mouse handlers move the row
        // first.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmSelTitPG::CodForn() const
{
    return inteiro(titulos_, u"COD_FORN"_s);
}

int TfrmSelTitPG::CodDiv() const
{
    return inteiro(titulos_, u"COD_DIV"_s);
}

TfrmPesqFornDesp::TfrmPesqFornDesp(db::Database &db, int company, bool fornecedores,
                                   QWidget *parent)
    : QDialog(parent), db_(db), company_(company), fornecedores_(fornecedores),
      lista_(std::make_unique<db::Dataset>(db))
{
    setObjectName(u"frmPesqFornDesp"_s);
    setWindowTitle(u":: Pesquisar Despesa ::"_s);
    setModal(true);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->installEventFilter(this);
    // A condition that is never true opens the list with its columns and no rows, so the grid has
    // its headings before anything is typed. The names CODIGO and DESCRICAO are the ones Pesquisa
    // returns later.
    lista_->setSql(u"SELECT COD_CONTA AS CODIGO, DESCRICAO FROM CP_CONTASDESP WHERE 1 = 0"_s);
    RotulaColunas(*lista_, {{u"CODIGO"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    lista_->Open();
    model_ = new db::DatasetModel(lista_.get(), this);
    model_->setReadOnly(true);
    grdLista = grade(this, model_, u"grdLista"_s);
    grdLista->installEventFilter(this);
    connect(grdLista, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        model_->setCurrentRow(i.row());
        escolhe();
    });
    // textEdited answers to typing only, not to setText, and the list is read again at every
    // change the user makes.
    connect(edtDescricao, &QLineEdit::textEdited, this,
            [this](const QString &t) { ui::guarded([&] { Pesquisa(t); }); });
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(u"Descricao"_s, this));
    busca->addWidget(edtDescricao, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(grdLista, 1);
    resize(520, 360);
}

TfrmPesqFornDesp::~TfrmPesqFornDesp() = default;

void TfrmPesqFornDesp::Pesquisa(const QString &texto)
{
    // Both queries rename their columns to CODIGO and DESCRICAO, so the captions and the getters
    // work unchanged for suppliers and for expense accounts.
    const QString sql =
        fornecedores_ ? u"SELECT COD_FORN AS CODIGO, FANTASIA AS DESCRICAO FROM TFORNECEDOR"
                        " WHERE COD_EMP = ? AND UPPER(FANTASIA)"_s +
                            db::likeOperator() + u" ORDER BY FANTASIA"_s
                      : u"SELECT COD_CONTA AS CODIGO, DESCRICAO FROM CP_CONTASDESP WHERE"
                        " COD_EMP = ? AND UPPER(DESCRICAO)"_s +
                            db::likeOperator() + u" ORDER BY DESCRICAO"_s;
    lista_->Close();
    lista_->setSql(sql);
    // The typed text is put in capitals to match the UPPER in the query: "luz " searches for
    // "LUZ".
    lista_->setParams({company_, db::likeContains(texto.trimmed().toUpper())});
    lista_->Open();
}

void TfrmPesqFornDesp::escolhe()
{
    // A row with a blank description, like an empty list, is not accepted and the dialog stays
    // open.
    Escolhido = !Descricao().isEmpty();
    if (Escolhido)
        accept();
}

int TfrmPesqFornDesp::Codigo() const
{
    return inteiro(*lista_, u"CODIGO"_s);
}

QString TfrmPesqFornDesp::Descricao() const
{
    if (!lista_->Active() || lista_->IsEmpty())
        return {};
    // Trimmed so that a description made of spaces counts as empty in escolhe.
    return lista_->FieldByName(u"DESCRICAO"_s).AsString().trimmed();
}

bool TfrmPesqFornDesp::eventFilter(QObject *watched, QEvent *event)
{
    // Enter works from the description box too and takes the list's current row, so the user need
    // not move to the grid.
    if ((watched == grdLista || watched == edtDescricao) && enter(event)) {
        escolhe();
        return true;
    }
    // Escape in the grid goes back to the typing box instead of closing. Pressed in the box it is
    // not caught here, and QDialog closes as rejected.
    if (watched == grdLista && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        edtDescricao->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::payables
