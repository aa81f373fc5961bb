/*
 * Finds a customer by trade name, legal name, CNPJ or code, searching as the user types. Key
 * events from the search box and the grid reach eventFilter(), which calls BuscaClientes() to run
 * a new search or CarregaCliente() to follow the current row. The list lives in
 * adodtsConsultaCliente and is shown through model_, while tbCliente holds the full record of the
 * chosen row, from which CodCli() and NomeFantasia() answer. The last successful search is kept
 * for the whole process, and FormShow() may run it again when the window opens.
 */
#include "sales/ui/f_con_cliente.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

using ui::guarded;

// The last search of the process: the result list is shared by every opening, so a non-seller
// reopening the lookup finds it listed.
struct UltimaPesquisa {
    // Connection and company record where the command ran; FormShow() repeats it only when both
    // still match.
    QString connection;
    int company = 0;
    ComandoConsultaCliente comando;
};

// Created on first use and shared by all instances of the window. An empty SQL text means there is
// nothing to repeat.
UltimaPesquisa &ultimaPesquisa()
{
    static UltimaPesquisa ultima;
    return ultima;
}

// Tells keys that may change the search from those that confirm or move through the list.
// Key_unknown counts as a search key, which Pesquisa() relies on.
bool reconsulta(int key)
{
    return key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up &&
           key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown;
}

// Keys whose release must not start a search. Tab belongs here because it is pressed in one
// control and released in the next, so merely entering the search box would otherwise query the
// database.
bool modificador(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Escape;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

} // namespace

TF_conCliente::TF_conCliente(QWidget *parent)
    : TF_conCliente(db::TRyApplicationContext::ADOConnection(), ModoConsultaCliente::Geral, parent)
{
}

TF_conCliente::TF_conCliente(db::Database &db, QWidget *parent)
    : TF_conCliente(db, ModoConsultaCliente::Geral, parent)
{
}

// Builds the window, connects it and finally reads the user's settings. No customer list is opened
// here; that waits for FormShow(), which depends on those settings.
TF_conCliente::TF_conCliente(db::Database &db, ModoConsultaCliente modo, QWidget *parent)
    : QDialog(parent), adodtsConsultaCliente(db), tbCliente(db), db_(db), modo_(modo)
{
    setObjectName(QStringLiteral("F_conCliente"));
    setWindowTitle(QStringLiteral(":: Consulta de Clientes ::"));
    resize(530, 363);
    adodtsConsultaCliente.setName(QStringLiteral("adodtsConsultaCliente"));
    tbCliente.setName(QStringLiteral("tbCliente"));
    // Texts whose names are also integer columns of the customer table.
    adodtsConsultaCliente.addField(QStringLiteral("CIDADE"), db::FieldType::String,
                                   db::FieldKind::Data, 33);
    adodtsConsultaCliente.addField(QStringLiteral("VENDEDOR"), db::FieldType::String,
                                   db::FieldKind::Data, 50);

    auto *layout = new QVBoxLayout(this);
    auto *campos = new QHBoxLayout;
    rbfantasia = radio(this, "rbfantasia", QStringLiteral("Nome Fantasia"));
    rbfantasia->setChecked(true);
    rbrazao = radio(this, "rbrazao", QStringLiteral("Razão Social"));
    rbcnpj = radio(this, "rbcnpj", QStringLiteral("C.N.P.J."));
    rbcodigo = radio(this, "rbcodigo", QStringLiteral("Código"));
    cbsemel = new QCheckBox(QStringLiteral("Por Semelhança"), this);
    cbsemel->setObjectName(QStringLiteral("cbsemel"));
    cbsemel->setStyleSheet(QStringLiteral("color: blue;"));
    for (QWidget *w : {static_cast<QWidget *>(rbfantasia), static_cast<QWidget *>(rbrazao),
                       static_cast<QWidget *>(rbcnpj), static_cast<QWidget *>(rbcodigo),
                       static_cast<QWidget *>(cbsemel)})
        campos->addWidget(w);
    campos->addStretch(1);
    layout->addLayout(campos);

    auto *pesquisa = new QHBoxLayout;
    auto *Label1 = new QLabel(QStringLiteral("Pesquisa"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Epesq = new QLineEdit(this);
    Epesq->setObjectName(QStringLiteral("Epesq"));
    Label1->setBuddy(Epesq);
    // The search text is typed in upper case.
    connect(Epesq, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText() sends the cursor to the end, so its place is put back. Typing x after AB in
        // ABCD leaves the cursor at 3; without this it would jump to 5. textEdited reports user
        // edits only, so setText() does not trigger this again.
        if (t != t.toUpper()) {
            const int pos = Epesq->cursorPosition();
            Epesq->setText(t.toUpper());
            Epesq->setCursorPosition(pos);
        }
    });
    pesquisa->addWidget(Label1);
    pesquisa->addWidget(Epesq, 1);
    layout->addLayout(pesquisa);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setDefaultSectionSize(150);
    model_ = new db::DatasetModel(&adodtsConsultaCliente, this);
    model_->setReadOnly(true);
    aplicaColunas(false);
    DBGrid1->setModel(model_);
    // Short columns as wide as what they hold, so the window shows more of the twelve.
    const auto larguras = [this] {
        const QFontMetrics fm = DBGrid1->fontMetrics();
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QString titulo = model_->headerData(c, Qt::Horizontal).toString();
            // Widths go by title, not by position, because aplicaColunas() can swap two of the
            // columns.
            int largura = 150;
            if (titulo == QStringLiteral("Código") || titulo == QStringLiteral("Estado"))
                largura = fm.horizontalAdvance(titulo) + 24;
            else if (titulo == QStringLiteral("CNPJ/CPF"))
                largura = fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 12;
            DBGrid1->horizontalHeader()->resizeSection(c, largura);
        }
    };
    larguras();
    connect(model_, &QAbstractItemModel::modelReset, this, larguras);
    // The selection model exists only once setModel() has run. This keeps the dataset on the row
    // highlighted in the grid, which is the row CarregaCliente() reads; the comparison avoids
    // setting a row that is already current.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != model_->currentRow())
                    model_->setCurrentRow(current.row());
            });
    layout->addWidget(DBGrid1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("UF_ConsCliente"), StatusBar1));
    layout->addWidget(StatusBar1);

    // Choosing a field starts a new text.
    for (QRadioButton *r : {rbfantasia, rbrazao, rbcnpj, rbcodigo})
        connect(r, &QRadioButton::clicked, this, [this] {
            // clicked comes from the user's choice and not from setChecked(), so FormShow() can
            // preselect a field without passing through here. Clearing the text does not search,
            // so the old list stays until the next key.
            Epesq->setFocus();
            Epesq->clear();
        });
    // A single click just loads the record and leaves the window open; the double click below
    // confirms it.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            if (adodtsConsultaCliente.Active() && index.isValid()) {
                model_->setCurrentRow(index.row());
                CarregaCliente();
            }
        });
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { Escolhe(); }); });
    Epesq->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    guarded([&] {
        tresDigitos_ = PesquisaTresDigitos(db_, company);
        usuario_ = LeUsuarioConsultaCliente(db_, company, user.userCode);
    });
}

TF_conCliente::~TF_conCliente()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // model_ is a child of the window and is destroyed after the dataset members, so it must let
    // go of the dataset first.
    model_->setDataset(nullptr);
}

// Only the order of the two name columns varies. The first text of each pair is the field name in
// the search result, the second the title, and the width code compares those titles.
void TF_conCliente::aplicaColunas(bool razaoPrimeiro)
{
    QList<db::DatasetModel::Column> columns{
        {QStringLiteral("CodigoCliente"), QStringLiteral("Código")}};
    const db::DatasetModel::Column fantasia{QStringLiteral("NomeFantasia"),
                                            QStringLiteral("Nome Fantasia")};
    const db::DatasetModel::Column razao{QStringLiteral("RazaoSocial"),
                                         QStringLiteral("Razão Social")};
    columns << (razaoPrimeiro ? razao : fantasia) << (razaoPrimeiro ? fantasia : razao);
    columns << db::DatasetModel::Column{QStringLiteral("Cidade"), QStringLiteral("Cidade")}
            << db::DatasetModel::Column{QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ/CPF")}
            << db::DatasetModel::Column{QStringLiteral("Estado"), QStringLiteral("Estado")}
            << db::DatasetModel::Column{QStringLiteral("Endereco"), QStringLiteral("Endereço")}
            << db::DatasetModel::Column{QStringLiteral("Telefone"), QStringLiteral("Telefone")}
            << db::DatasetModel::Column{QStringLiteral("Bairro"), QStringLiteral("Bairro")}
            << db::DatasetModel::Column{QStringLiteral("Contato"), QStringLiteral("Contato")}
            << db::DatasetModel::Column{QStringLiteral("Vendedor"), QStringLiteral("Vendedor")}
            << db::DatasetModel::Column{QStringLiteral("CondPagto"), QStringLiteral("CondPagto")};
    model_->setColumns(columns);
}

CampoConsultaCliente TF_conCliente::campo() const
{
    if (rbrazao->isChecked())
        return CampoConsultaCliente::RazaoSocial;
    if (rbcnpj->isChecked())
        return CampoConsultaCliente::Cnpj;
    if (rbcodigo->isChecked())
        return CampoConsultaCliente::Codigo;
    return CampoConsultaCliente::NomeFantasia;
}

// Returns 0 when no customer is loaded. In Devolucao mode a loaded record is not enough: it must
// have been confirmed through Escolhe(), since merely moving through the list also loads records.
int TF_conCliente::CodCli() const
{
    if (modo_ == ModoConsultaCliente::Devolucao && !confirmado_)
        return 0;
    if (!tbCliente.Active() || tbCliente.IsEmpty())
        return 0;
    return tbCliente.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
}

QString TF_conCliente::NomeFantasia() const
{
    if (CodCli() == 0)
        return {};
    return tbCliente.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString().trimmed();
}

void TF_conCliente::EsqueceUltimaPesquisa()
{
    ultimaPesquisa() = {};
}

// Prepares each opening: drops the earlier confirmation, restores a list where allowed and applies
// the user's preferences. Restoring the list does not load a customer record.
void TF_conCliente::FormShow()
{
    confirmado_ = false;
    UltimaPesquisa &ultima = ultimaPesquisa();
    const int company = db::currentCompany();
    // A seller never sees another user's last results.
    if (usuario_.codVend > 0) {
        // Closing also covers a window that is reused and still has a list open.
        adodtsConsultaCliente.Close();
    } else if (!adodtsConsultaCliente.Active() && ultima.company == company &&
               ultima.connection == db_.connectionName() && !ultima.comando.sql.isEmpty()) {
        adodtsConsultaCliente.setSql(ultima.comando.sql);
        adodtsConsultaCliente.setParams(ultima.comando.params);
        try {
            adodtsConsultaCliente.Open();
        } catch (const std::exception &) {
            // A list of another database or schema: start empty.
            adodtsConsultaCliente.Close();
        }
    }
    // Such users search by legal name and see that column ahead of the trade name.
    if (usuario_.tipoExibicao == 1) {
        rbrazao->setChecked(true);
        aplicaColunas(true);
    }
    // Only ever ticks the box, so a choice the user made earlier in the same window is not undone.
    if (usuario_.semelhanca)
        cbsemel->setChecked(true);
    Epesq->setFocus();
    Epesq->clear();
}

void TF_conCliente::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not wipe the search in progress.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TF_conCliente::Pesquisa()
{
    BuscaClientes(Qt::Key_unknown);
}

void TF_conCliente::BuscaClientes(int key)
{
    // Closed before anything can fail, so if the search throws, CodCli() returns 0 instead of the
    // previous customer.
    tbCliente.Close();
    const QString texto = Epesq->text().trimmed();
    // With an empty text or a navigation key the list stays as it is, and only the record of its
    // current row is loaded again.
    if (reconsulta(key) && !texto.isEmpty()) {
        FiltroConsultaCliente filtro;
        filtro.company = db::currentCompany();
        filtro.campo = campo();
        filtro.semelhanca = cbsemel->isChecked();
        filtro.texto = texto;
        filtro.modo = modo_;
        filtro.usuario = usuario_;
        filtro.vendedorCarteira = vendedorCarteira_;
        const ComandoConsultaCliente comando = MontaConsultaCliente(db_.dialect(), filtro);
        adodtsConsultaCliente.Close();
        adodtsConsultaCliente.setSql(comando.sql);
        adodtsConsultaCliente.setParams(comando.params);
        adodtsConsultaCliente.Open();
        // Stored only after Open() succeeds, so a command that failed is not repeated at the next
        // opening.
        ultimaPesquisa() = {db_.connectionName(), filtro.company, comando};
    }
    CarregaCliente();
}

void TF_conCliente::CarregaCliente()
{
    tbCliente.Close();
    // With no row to follow, tbCliente stays closed and CodCli() gives 0.
    if (!adodtsConsultaCliente.Active() || adodtsConsultaCliente.IsEmpty())
        return;
    tbCliente.setSql(QStringLiteral("SELECT * FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"));
    tbCliente.setParams(
        {db::currentCompany(),
         adodtsConsultaCliente.FieldByName(QStringLiteral("CodigoCliente")).AsInteger()});
    tbCliente.Open();
    // Called on every load that finds the customer, so also while the user moves through the grid,
    // not just on the final choice.
    if (aoCarregarCliente_ && !tbCliente.IsEmpty())
        aoCarregarCliente_(tbCliente.FieldByName(QStringLiteral("COD_CLI")).AsInteger());
}

void TF_conCliente::Escolhe()
{
    if (!adodtsConsultaCliente.Active() || adodtsConsultaCliente.IsEmpty())
        return;
    // Comes before accept(), so an error while loading leaves the window open and the choice
    // unconfirmed.
    CarregaCliente();
    confirmado_ = true;
    accept();
}

bool TF_conCliente::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if ((watched != Epesq && watched != DBGrid1) || (!press && !release))
        return QDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    // Esc closes from any control (the window previews every key); the customer record stays.
    if (press && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == Epesq) {
        if (press && enter) {
            guarded([this] {
                // Key_Return makes BuscaClientes() skip the search and load the current row of the
                // list already shown.
                BuscaClientes(Qt::Key_Return);
                accept();
            });
            return true;
        }
        if (press && (key == Qt::Key_Up || key == Qt::Key_Down) && adodtsConsultaCliente.Active()) {
            // This press only moves the focus. The release of the same key then arrives at the
            // grid, where it loads the current row.
            DBGrid1->setFocus();
            return true;
        }
        // Searching on release means the text already includes the key. Auto-repeat is ignored, so
        // a key held down searches once, when it is let go.
        if (release && !keyEvent->isAutoRepeat() && !modificador(key) && !enter) {
            const bool backspace = key == Qt::Key_Backspace;
            if (!PesquisaClienteRetida(tresDigitos_, campo(), Epesq->text().trimmed(), backspace))
                guarded([this, key] { BuscaClientes(key); });
        }
        return QDialog::eventFilter(watched, event);
    }

    // The grid.
    if (press && enter) {
        guarded([this] { Escolhe(); });
        return true;
    }
    if (release && !modificador(key) && !enter)
        guarded([this, key] {
            // Arrow and page keys have already moved the row when they are released, so its record
            // is loaded; other keys repeat the search with the text in the box.
            if (reconsulta(key))
                BuscaClientes(key);
            else
                CarregaCliente();
        });
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::sales
