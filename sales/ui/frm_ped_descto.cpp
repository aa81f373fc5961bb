/*
 * Lets the user mark which returns are linked to an order, working directly on the caller's
 * dataset and total. A mark comes from the combo box or from a key typed in the grid, and both go
 * through marca(), which posts it to the current row. Totalling and saving are left to
 * TotalizaDevolucoes and SalvaDevolucoesVinculadas, and the total box is refreshed after each.
 * Closing without a successful save discards the links in done().
 */
#include "sales/ui/frm_ped_descto.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "sales/devolucoes_vinculadas.h"
#include "sales/vinculo_devolucoes_pedido.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString TfrmPedDescto::Caption()
{
    return u":: Devolução ::"_s;
}

// The dataset and the total are held by reference and must outlive the dialog; the order value is
// a copy, so later changes to it are not seen here.
TfrmPedDescto::TfrmPedDescto(db::Dataset &devolucoes, double &total, double vrPedido,
                             QWidget *parent)
    : QDialog(parent), devolucoes_(devolucoes), total_(total), vrPedido_(vrPedido)
{
    setObjectName(u"TfrmPedDescto"_s);
    setWindowTitle(Caption());
    resize(640, 360);
    struct Coluna {
        const char *campo;
        const char *titulo;
        const char *formato;
    };
    static const Coluna colunas[] = {
        {"COD_FIL", "Filial", nullptr}, {"TITULO", "Titulo", nullptr},
        {"TIPO", "Tipo", nullptr},      {"VALOR", "Valor", "#,##0.00"},
        {"DATA", "Data", "dd/MM/yyyy"}, {"VINCULA", "Vincula", nullptr}};
    // Hides every field first, so that only those listed above show. This changes the caller's
    // dataset itself, and the settings stay after the dialog closes.
    for (int i = 0; i < devolucoes_.FieldCount(); ++i)
        devolucoes_.Fields(i).SetVisible(false);
    for (const Coluna &c : colunas)
        if (db::Field *f = devolucoes_.FindField(QString::fromLatin1(c.campo))) {
            // A listed field the dataset lacks is skipped, and a null format leaves the field's
            // own format in place.
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
            if (c.formato)
                f->SetDisplayFormat(QString::fromLatin1(c.formato));
        }

    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    model_ = new db::DatasetModel(&devolucoes_, this);
    // The grid cannot write to the dataset; marks change through marca() alone.
    model_->setReadOnly(true);
    DBGrid1->setModel(model_);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The filter sees key presses before the grid does, which lets a letter mark the row instead
    // of starting the view's keyboard search.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    auto *linha = new QHBoxLayout;
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(u"DBComboBox1"_s);
    DBComboBox1->addItem(u"S"_s, u"S"_s);
    DBComboBox1->addItem(u"N"_s, u"N"_s);
    auto *rotuloVincula = new QLabel(u"Vincula"_s, this);
    rotuloVincula->setBuddy(DBComboBox1);
    linha->addWidget(rotuloVincula);
    linha->addWidget(DBComboBox1);
    linha->addStretch(1);
    edtTotal = new QLineEdit(this);
    edtTotal->setObjectName(u"edtTotal"_s);
    edtTotal->setReadOnly(true);
    edtTotal->setAlignment(Qt::AlignRight);
    edtTotal->setMaximumWidth(130);
    auto *rotuloTotal = new QLabel(u"Total Devolução"_s, this);
    rotuloTotal->setBuddy(edtTotal);
    linha->addWidget(rotuloTotal);
    linha->addWidget(edtTotal);
    layout->addLayout(linha);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnTotal = new QPushButton(u"&Total"_s, this);
    btnTotal->setObjectName(u"btnTotal"_s);
    btnTotal->setToolTip(u"Ctrl+T"_s);
    // With autoDefault off on both buttons, Enter does not total or save by accident.
    btnTotal->setAutoDefault(false);
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnSalvar->setAutoDefault(false);
    botoes->addWidget(btnTotal);
    botoes->addWidget(btnSalvar);
    layout->addLayout(botoes);

    auto *actTotal = new QAction(u"Total"_s, this);
    actTotal->setObjectName(u"actTotal"_s);
    actTotal->setShortcut(QKeySequence(u"Ctrl+T"_s));
    addAction(actTotal);
    connect(actTotal, &QAction::triggered, this,
            [this] { ui::guarded([this] { actTotalExecute(); }); });
    // The button triggers the action, so a click and Ctrl+T take the same guarded path.
    connect(btnTotal, &QPushButton::clicked, actTotal, &QAction::trigger);
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });

    // activated fires only on a user's choice, so the setCurrentIndex() in mostraMarca() does not
    // write the mark back to the dataset.
    connect(DBComboBox1, &QComboBox::activated, this,
            [this](int i) { ui::guarded([&] { marca(DBComboBox1->itemData(i).toString()); }); });
    connect(model_, &db::DatasetModel::currentRowChanged, this, [this] { mostraMarca(); });
    // The selection model is created by setModel(), so this must come after it. The two
    // connections form a chain: the grid's row becomes the model's current row, whose change
    // refreshes the combo box.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { model_->setCurrentRow(atual.row()); });
    mostraMarca();
}

void TfrmPedDescto::marca(const QString &vincula)
{
    // A key or a choice with no row to mark does nothing.
    if (!devolucoes_.Active() || devolucoes_.IsEmpty())
        return;
    // Edit() is called only from Browse; a dataset already in another state goes straight to the
    // assignment and the Post().
    if (devolucoes_.State() == db::DatasetState::Browse)
        devolucoes_.Edit();
    devolucoes_.FieldByName(u"VINCULA"_s).SetValue(vincula);
    devolucoes_.Post();
    // Brings the combo box in line when the mark came from the keyboard.
    mostraMarca();
}

void TfrmPedDescto::mostraMarca()
{
    const bool linha = devolucoes_.Active() && !devolucoes_.IsEmpty();
    DBComboBox1->setEnabled(linha);
    // A value that is neither "S" nor "N" gives -1 from findData() and shows a blank box, as does
    // an empty dataset. Trimming lets "S " find "S".
    DBComboBox1->setCurrentIndex(
        linha ? DBComboBox1->findData(devolucoes_.FieldByName(u"VINCULA"_s).AsString().trimmed())
              : -1);
}

TfrmPedDescto::~TfrmPedDescto()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The model is a child and is destroyed only later, with the QObject part, so it lets go of
    // the caller's dataset here.
    model_->setDataset(nullptr);
}

void TfrmPedDescto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the total the caller passed in; nothing is recalculated until the user totals or
    // saves.
    edtTotal->setText(TextoTotalDevolucao(total_));
    mostraMarca();
}

bool TfrmPedDescto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Arrows and other keys without text go on to the grid, so moving between rows still
        // works. Backspace carries a control character as text and has to be named.
        if (tecla->key() == Qt::Key_Backspace || tecla->text().isEmpty())
            return false;
        const std::optional<QChar> c = TeclaVinculaDevolucao(tecla->text().at(0));
        if (c)
            ui::guarded([&] { marca(QString(*c)); });
        // The key is consumed even when TeclaVinculaDevolucao gives no mark, so it never reaches
        // the grid.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPedDescto::actTotalExecute()
{
    TotalizaDevolucoes(devolucoes_, vrPedido_, total_);
    edtTotal->setText(TextoTotalDevolucao(total_));
}

void TfrmPedDescto::actSalvarExecute()
{
    const bool cabe = SalvaDevolucoesVinculadas(devolucoes_, vrPedido_, total_);
    // Refreshed before the test, so the user also sees the total when the save is turned down and
    // the dialog stays open for other marks.
    edtTotal->setText(TextoTotalDevolucao(total_));
    if (!cabe)
        return;
    // Must be set before accept(), which calls done(): with the flag still false, done() would
    // discard the links just saved.
    salvo_ = true;
    accept();
}

void TfrmPedDescto::done(int resultado)
{
    // Closed any other way than by saving: nothing is linked.
    if (!salvo_)
        ui::guarded([this] { DescartaDevolucoesVinculadas(devolucoes_); });
    // accept() and reject() both end in done(), so the discard above covers Esc and the window's
    // close button, and runs before the dialog is hidden.
    QDialog::done(resultado);
}

} // namespace tarvo::sales
