/*
 * Finds a product by description or code and makes it the chosen one in the stock module.
 * Releasing a key in the search field may build a query, which fills the module's `cliConPro`
 * dataset; the grid, the packing fields and the branch panel all follow the current record of that
 * list. Enter passes that record to ConsProd and closes the window. Three globals carry the mode,
 * the last text and the last search type from one opening to the next, and FormShow reads them, so
 * the mode must be set before the window is shown.
 */
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "stock/product_query.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

// State that outlives the window. The mode selects the query and the balance shown per branch, the
// text lets the next opening repeat the last search, and the type holds the caption of the radio
// button last clicked.
QString ModoConsultaProduto;
QString UltimoTextoConsultaProduto;
QString UltimoTipoConsultaProduto;

// After this the next opening starts with no list, the window's initial search type and an empty
// mode text.
void LimpaEstadoConsultaProduto()
{
    ModoConsultaProduto.clear();
    UltimoTextoConsultaProduto.clear();
    UltimoTipoConsultaProduto.clear();
}

namespace {

using db::currentCompany;

db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// Rows whose flag field is 'N' are painted red (products out of the price table, branches
// where the product is inactive).
class FlaggedRowsModel : public db::DatasetModel {
public:
    // `flagField` is kept as a name and looked up on each paint, because the dataset is reopened
    // with different SQL and a stored field pointer could go stale.
    FlaggedRowsModel(db::Dataset *dataset, QString flagField, QObject *parent)
        : db::DatasetModel(dataset, parent), flagField_(std::move(flagField))
    {
        setReadOnly(true);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The flag is read by row, whatever the column, so the whole row turns red. Trimming lets
        // a padded "N " count as well; a missing flag field or another value keeps the base
        // model's colour.
        if (role == Qt::ForegroundRole && index.isValid() && dataset()->Active()) {
            const db::Field *flag = dataset()->FindField(flagField_);
            if (flag &&
                dataset()->valueAt(index.row(), *flag).toString().trimmed() == QLatin1String("N"))
                return QColor(Qt::red);
        }
        return db::DatasetModel::data(index, role);
    }

private:
    QString flagField_;
};

QTableView *grid(const QString &name, QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    return view;
}

// Shows only the named fields, in the view, with their titles.
void showColumns(QTableView *view, db::DatasetModel *model,
                 const QList<std::pair<QString, QString>> &columns)
{
    // Titles and hidden columns depend on the fields of the open query, so this is called again
    // after each opening; on a closed dataset it does nothing.
    db::Dataset *d = model->dataset();
    if (!d->Active())
        return;
    QStringList shown;
    for (const auto &[field, title] : columns) {
        if (db::Field *f = d->FindField(field))
            f->SetDisplayLabel(title);
        shown << field;
    }
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field *f = model->fieldAt(c);
        view->setColumnHidden(c, !f || !shown.contains(f->FieldName(), Qt::CaseInsensitive));
    }
    // Makes the header read the titles again after the labels were changed in the fields.
    view->horizontalHeader()->reset();
}

// Gives an empty text when the query has no such field, so the detail fields can be filled from
// any of the product queries.
QString fieldText(db::Dataset &d, const char *name)
{
    const db::Field *f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TF_consProd::TF_consProd(Tdm_est *est, QWidget *parent) : QDialog(parent), est_(est)
{
    // The caller's module is used first, then the program's shared one. Only when neither exists
    // does the window create its own, which `proprio_` owns; `est_` itself is a plain pointer in
    // all three cases. This must come before the models below, which take the addresses of the
    // module's datasets.
    if (!est_) {
        Tdm_est *shared = programStockModule();
        if (!shared) {
            proprio_ = std::make_unique<Tdm_est>(db::TRyApplicationContext::ADOConnection());
            shared = proprio_.get();
        }
        est_ = shared;
    }
    setObjectName(QStringLiteral("F_consProd"));
    setWindowTitle(Caption());

    Eprod = new QLineEdit(this);
    Eprod->setObjectName(QStringLiteral("Eprod"));
    Eprod->installEventFilter(this);
    // Upper case as typed.
    connect(Eprod, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText would leave the cursor at the end, so its position is put back and typing in the
        // middle of a word goes on there. setText does not emit textEdited, so this handler does
        // not call itself.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = Eprod->cursorPosition();
            Eprod->setText(upper);
            Eprod->setCursorPosition(cursor);
        }
    });
    cbseme = new QCheckBox(QStringLiteral("Por semelhança"), this);
    cbseme->setObjectName(QStringLiteral("cbseme"));
    cbseme->setChecked(true);
    rdbDescricao = new QRadioButton(QStringLiteral("Descrição"), this);
    rdbDescricao->setObjectName(QStringLiteral("rdbDescricao"));
    rdbDescricao->setChecked(true);
    rdbCodigo = new QRadioButton(QStringLiteral("Código"), this);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    // clicked is emitted for the user's clicks, not for setChecked, so restoring the choice in
    // FormShow does not write the global again.
    for (QRadioButton *b : {rdbDescricao, rdbCodigo})
        connect(b, &QRadioButton::clicked, this, [b] { UltimoTipoConsultaProduto = b->text(); });

    BitBtn1 = new QPushButton(QStringLiteral("&Tabela (S/N)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Reiniciar Estoque"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    spbtExpandir = new QPushButton(QStringLiteral("+"), this);
    spbtExpandir->setObjectName(QStringLiteral("spbtExpandir"));
    spbEstoq = new QPushButton(QStringLiteral("Empenho VDA"), this);
    spbEstoq->setObjectName(QStringLiteral("spbEstoq"));
    // QDialog would otherwise make one of these the default button, and Enter on a check box or
    // radio button could press it, changing the price table or resetting stock.
    for (QPushButton *b : {BitBtn1, BitBtn2, spbtExpandir, spbEstoq})
        b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_consProd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_consProd::BitBtn2Click);
    connect(spbtExpandir, &QPushButton::clicked, this, &TF_consProd::spbtExpandirClick);
    connect(spbEstoq, &QPushButton::clicked, this, &TF_consProd::spbEstoqClick);

    listaModel_ = new FlaggedRowsModel(&est_->cliConPro, QStringLiteral("INC_ICM"), this);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), listaModel_, this);
    DBGrid1->installEventFilter(this);
    // Each change of the current record refreshes what depends on it; the branch query is run
    // again only while its panel is open.
    connect(listaModel_, &db::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DBGrid1->selectRow(row);
        mostraDetalhes();
        if (expandido_)
            abrePainelFiliais();
    });
    // A click has to move the dataset's record, not just the selection, since produtoAtual reads
    // the product from the dataset.
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { listaModel_->setCurrentRow(index.row()); });

    filiaisModel_ =
        new FlaggedRowsModel(&est_->adodtsConsEstoqFil, QStringLiteral("INATV_FIL"), this);
    dbgEstoqFIl = grid(QStringLiteral("dbgEstoqFIl"), filiaisModel_, this);
    lblEstoqueFiliais = new QLabel(QStringLiteral("Estoque Filiais"), this);
    lblEstoqueFiliais->setObjectName(QStringLiteral("lblEstoqueFiliais"));
    lblEstoqueFiliais->hide();
    dbgEstoqFIl->hide();

    edtFatorUn = readOnlyEdit(QStringLiteral("edtFatorUn"), this);
    edtFator = readOnlyEdit(QStringLiteral("edtFator"), this);
    edtPeUnid = readOnlyEdit(QStringLiteral("edtPeUnid"), this);
    edtPeQtd = readOnlyEdit(QStringLiteral("edtPeQtd"), this);
    memoObs = new QPlainTextEdit(this);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setReadOnly(true);
    memoObs->setMaximumHeight(60);

    auto *search = new QHBoxLayout;
    search->addWidget(Eprod, 1);
    search->addWidget(cbseme);
    search->addWidget(rdbDescricao);
    search->addWidget(rdbCodigo);
    auto *packing = new QGridLayout;
    packing->addWidget(new QLabel(QStringLiteral("Unid. Conv."), this), 0, 0);
    packing->addWidget(edtFatorUn, 0, 1);
    packing->addWidget(new QLabel(QStringLiteral("Fator"), this), 0, 2);
    packing->addWidget(edtFator, 0, 3);
    packing->addWidget(new QLabel(QStringLiteral("Unid. Emb."), this), 1, 0);
    packing->addWidget(edtPeUnid, 1, 1);
    packing->addWidget(new QLabel(QStringLiteral("Qtd. Emb."), this), 1, 2);
    packing->addWidget(edtPeQtd, 1, 3);
    packing->addWidget(memoObs, 0, 4, 2, 1);
    packing->setColumnStretch(4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(spbEstoq);
    buttons->addStretch();
    buttons->addWidget(spbtExpandir);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(packing);
    layout->addLayout(buttons);
    layout->addWidget(lblEstoqueFiliais);
    layout->addWidget(dbgEstoqFIl);
    resize(780, AlturaNormal);
}

TF_consProd::~TF_consProd()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TF_consProd::Caption()
{
    return QStringLiteral(":: Consulta Produtos ::");
}

// The answer comes from ProdutoEscolhido and not from exec's result, because Enter on an empty
// list also closes the window as accepted. The mode and OcultaBotoesControle are set before exec,
// since FormShow reads both while the window is being shown.
bool TF_consProd::SelecionaProduto(Tdm_est &est, QWidget *parent, const QString &modo)
{
    ModoConsultaProduto = modo;
    TF_consProd window(&est, parent);
    window.OcultaBotoesControle = true;
    window.exec();
    return window.ProdutoEscolhido();
}

// Runs a database action for an event handler and turns a std::exception into a message, so that
// it does not travel through Qt's event loop. The action stops at the statement that threw; what
// it did before that stays.
template <typename Action> void TF_consProd::executa(Action action)
{
    try {
        action();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
    }
}

void TF_consProd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the list and the typed text from being reset then.
    if (!event->spontaneous())
        executa([this] { FormShow(); });
}

// Prepares the window for each opening: rights and settings first, then the remembered search
// type, then the list. The order matters at the end, where the remembered text is cleared if it is
// not to be kept, and what remains decides between repeating the search and closing the list.
void TF_consProd::FormShow()
{
    db::Database &db = est_->Connection();
    const int company = currentCompany();
    resize(width(), AlturaNormal);
    Eprod->setFocus();
    HabilitaBotoesControle();
    tresDigitos_ = PesquisaTresDigitos(db, company);
    spbEstoq->setVisible(EmpenhoHabilitado(db));
    if (!UltimoTipoConsultaProduto.trimmed().isEmpty()) {
        // The global holds a caption, so it is compared with the button's text; any other text
        // that is not blank selects the code search.
        if (UltimoTipoConsultaProduto == rdbDescricao->text())
            rdbDescricao->setChecked(true);
        else
            rdbCodigo->setChecked(true);
    }
    if (!PreservaUltimoProdutoConsultado(db, company))
        UltimoTextoConsultaProduto.clear();
    if (!UltimoTextoConsultaProduto.trimmed().isEmpty())
        abreLista(MontaConsultaReabertura(db.dialect(), company, UltimoTextoConsultaProduto,
                                          modoConsulta(ModoConsultaProduto)));
    else
        est_->cliConPro.Close(); // a list left from the last opening is not shown
    // The repeated list is shown with an empty search field, ready for a new search.
    Eprod->clear();
}

// Hides both product control buttons when the caller asked for it, without querying the user's
// rights; otherwise the rights of the current user in the current company decide.
void TF_consProd::HabilitaBotoesControle()
{
    bool visible = false;
    if (!OcultaBotoesControle)
        visible =
            PodeUsarControlesProduto(est_->Connection(), currentCompany(), currentUser().userCode);
    BitBtn1->setVisible(visible);
    BitBtn2->setVisible(visible);
}

// Called on key release, when the field already contains the typed character.
// DisparaPesquisaProduto decides from the key, the text, the type and the three-digit setting
// whether to search now.
void TF_consProd::EprodKeyUp(int key)
{
    const TipoConsulta tipo =
        rdbCodigo->isChecked() ? TipoConsulta::Codigo : TipoConsulta::Descricao;
    const QString text = Eprod->text();
    if (!DisparaPesquisaProduto(key, text, tipo, tresDigitos_))
        return;
    // Remembered only once a search is really started, so text that started none does not replace
    // the last one.
    UltimoTextoConsultaProduto = text;
    FiltroConsultaProduto filtro;
    filtro.company = currentCompany();
    filtro.texto = text;
    filtro.tipo = tipo;
    filtro.semelhanca = cbseme->isChecked();
    filtro.modo = modoConsulta(ModoConsultaProduto);
    executa([&] { abreLista(MontaConsultaProduto(est_->Connection().dialect(), filtro)); });
}

void TF_consProd::abreLista(const ComandoSql &comando)
{
    // The command is kept so that atualizaLista can run the same query again, whether it came from
    // typing or from the reopening in FormShow.
    ultimoSql_ = comando.sql;
    ultimosParams_ = comando.params;
    AbreConsultaProduto(est_->cliConPro, comando);
    configuraLista();
}

void TF_consProd::configuraLista()
{
    showColumns(DBGrid1, listaModel_,
                {{QStringLiteral("CODBARRAS"), QStringLiteral("Código")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                 {QStringLiteral("UNID"), QStringLiteral("Unid.")},
                 {QStringLiteral("VR_COMPRA"), QStringLiteral("Vr. Compra")},
                 {QStringLiteral("VR_VENDA"), QStringLiteral("Vr. Venda")},
                 {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque")},
                 {QStringLiteral("SETOR_ABREV"), QStringLiteral("Set.Est.")},
                 {QStringLiteral("INC_ICM"), QStringLiteral("TAB.")},
                 {QStringLiteral("DATA_ULT_INV"), QStringLiteral("Dat.Ult.Inv.")}});
    // The selection and the details are set here directly, so they are right even if the opening
    // leaves the row number unchanged and no row change is signalled.
    if (listaModel_->currentRow() >= 0)
        DBGrid1->selectRow(listaModel_->currentRow());
    mostraDetalhes();
}

void TF_consProd::mostraDetalhes()
{
    db::Dataset &lista = est_->cliConPro;
    // With no record the fields are emptied, so the data of the previous product does not stay on
    // screen.
    const bool has = lista.Active() && !lista.IsEmpty();
    edtFatorUn->setText(has ? fieldText(lista, "FATORUN") : QString());
    edtFator->setText(has ? fieldText(lista, "FATOR") : QString());
    edtPeUnid->setText(has ? fieldText(lista, "PE_UNID") : QString());
    edtPeQtd->setText(has ? fieldText(lista, "PE_QTD") : QString());
    memoObs->setPlainText(has ? fieldText(lista, "OBS") : QString());
}

// Returns 0 when the list is closed or empty; the button handlers and ConsProd take 0 as "no
// product" and do nothing.
int TF_consProd::produtoAtual() const
{
    db::Dataset &lista = est_->cliConPro;
    if (!lista.Active() || lista.IsEmpty())
        return 0;
    return lista.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
}

void TF_consProd::ConsProd()
{
    const int product = produtoAtual();
    if (product == 0)
        return;
    // The product code was read before this point because the list is closed here. If the
    // selection throws, `escolhido_` keeps its value and the list stays open.
    executa([&] {
        escolhido_ = SelecionaProdutoConsulta(*est_, product);
        est_->cliConPro.Close();
    });
}

void TF_consProd::atualizaLista()
{
    db::Dataset &lista = est_->cliConPro;
    // The position must be read before abreLista reopens the dataset. It is a row number counted
    // from 1: row 5 is restored if the new list has 5 rows or more, while with 4 rows the list
    // stays where the opening put it.
    const int recNo = lista.Active() ? lista.RecNo() : 0;
    abreLista({ultimoSql_, ultimosParams_});
    if (recNo > 0 && recNo <= lista.RecordCount())
        lista.SetRecNo(recNo);
    if (expandido_)
        abrePainelFiliais();
}

void TF_consProd::BitBtn1Click()
{
    const int product = produtoAtual();
    if (product == 0)
        return;
    // The list is reloaded after the change, so the row's colour and its TAB. column show the new
    // flag; if the change throws, the reload is skipped.
    executa([&] {
        const db::TRyApplicationContextUserData user = currentUser();
        AlternaTabelaPreco(est_->Connection(), currentCompany(), user.userCode, user.nickname,
                           product);
        atualizaLista();
    });
}

void TF_consProd::BitBtn2Click()
{
    const int product = produtoAtual();
    if (product == 0)
        return;
    // The reset reaches the product's stock in all branches, as the question says, so nothing is
    // written before the user confirms.
    if (!ConfirmacaoSistema(QStringLiteral("Deseja \"zerar\" o estoque deste produto em todas as "
                                           "filiais (Inventário) ?"),
                            QStringLiteral("N")))
        return;
    executa([&] {
        const db::TRyApplicationContextUserData user = currentUser();
        ReiniciaEstoqueProduto(est_->Connection(), currentCompany(), user.userCode, user.nickname,
                               product);
        atualizaLista();
    });
}

void TF_consProd::abrePainelFiliais()
{
    // The dataset is closed first so that the new parameters take effect on opening. With no
    // current product the query runs with code 0.
    db::Dataset &filiais = est_->adodtsConsEstoqFil;
    filiais.Close();
    filiais.ParamByName(QStringLiteral("pcod_emp")).SetValue(currentCompany());
    filiais.ParamByName(QStringLiteral("pCOD_PROD")).SetValue(produtoAtual());
    filiais.Open();
    // Invoice keying shows the fiscal balance, the other modes the physical one.
    const bool fiscal = modoConsulta(ModoConsultaProduto) == ModoConsulta::DigitaNF;
    showColumns(dbgEstoqFIl, filiaisModel_,
                {{QStringLiteral("FILIAL"), QStringLiteral("Filial")},
                 fiscal ? std::pair{QStringLiteral("EST_FISCAL"), QStringLiteral("Estoque")}
                        : std::pair{QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE")}});
}

void TF_consProd::spbtExpandirClick()
{
    // The panel is toggled and resized before the query runs, so an error in it still leaves the
    // button, the panel and `expandido_` in agreement. Collapsing runs no query.
    expandido_ = !expandido_;
    lblEstoqueFiliais->setVisible(expandido_);
    dbgEstoqFIl->setVisible(expandido_);
    spbtExpandir->setText(expandido_ ? QStringLiteral("-") : QStringLiteral("+"));
    resize(width(), expandido_ ? AlturaExpandida : AlturaNormal);
    if (expandido_)
        executa([this] { abrePainelFiliais(); });
}

void TF_consProd::spbEstoqClick()
{
    const int product = produtoAtual();
    if (product == 0)
        return;
    // The company and the product must be set before exec, which shows the window. It works on the
    // same stock module as this one.
    TfrmEmpenho empenho(*est_, this);
    empenho.CodEmpresa = currentCompany();
    empenho.CodProduto = product;
    empenho.exec();
}

void TF_consProd::closeEvent(QCloseEvent *event)
{
    est_->adodtsConsEstoqFil.Close();
    QDialog::closeEvent(event);
}

// accept and reject both end here, so the branch query is closed however the dialog is finished.
// The dataset belongs to the module, which can outlive the window.
void TF_consProd::done(int result)
{
    est_->adodtsConsEstoqFil.Close();
    QDialog::done(result);
}

bool TF_consProd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Eprod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        db::Dataset &lista = est_->cliConPro;
        // The arrows move through the list while the focus stays in the search field, so the user
        // can go on typing. They are consumed even when no list is open.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            if (lista.Active()) {
                if (key == Qt::Key_Down)
                    lista.Next();
                else
                    lista.Prior();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // ConsProd must run before accept, so that `escolhido_` is set by the time exec returns to
        // the caller.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ConsProd();
            accept();
            return true;
        }
    }
    if (watched == Eprod && event->type() == QEvent::KeyRelease) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A held key sends repeated releases; only the real one at the end may start a search. The
        // event is not consumed and goes on to the base class.
        if (!keyEvent->isAutoRepeat())
            EprodKeyUp(keyEvent->key());
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ConsProd();
            accept();
            return true;
        }
        // Escape leaves in two steps: from the grid it goes back to the search field, and from
        // there it cancels the window.
        if (key == Qt::Key_Escape) {
            Eprod->setFocus();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // Moves the model's row so that the dataset, the details and the branch panel follow.
            // Up on row 0 gives -1 and is ignored; on an empty list Down gives 0, which is not
            // below a row count of 0.
            const int row = listaModel_->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < listaModel_->rowCount())
                listaModel_->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::stock
