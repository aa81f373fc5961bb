/*
 * Builds a window that searches a customer's order items and prints them. A search checks the
 * customer code and the period, packs the criteria into one filter, runs the item and total
 * queries with it and hands the rows to the grid. The rows and the total of the last search stay
 * in linhas_ and total_, and printing reads them from there without querying the items again. The
 * constructor only lays out the widgets; the movement types and the starting dates are loaded on
 * the first show, so they need a working connection at that moment.
 */
#include "commercial/ui/tf_fichacli.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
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
#include <QScopeGuard>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// Decodes the literal as UTF-8, so that accented captions such as "Código" come out right whatever
// the system's code page is.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The part after the semicolon formats negative numbers. Money shows two decimals and quantities
// three.
const QString mascaraValor = QStringLiteral("#,0.00;-#,0.00");
const QString mascaraQtd = QStringLiteral("#,0.000;-#,0.000");

} // namespace

// Uses the application's shared connection; the other constructor does all the building and lets a
// caller pass a connection of its own.
TF_fichacli::TF_fichacli(QWidget *parent)
    : TF_fichacli(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps a reference to the database, not a copy, so the connection must outlive the window. The
// signals of the customer fields are connected last, once the widgets their handlers touch exist.
TF_fichacli::TF_fichacli(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(text("TF_fichacli"));
    setWindowTitle(Caption());
    // close() also deletes the window, so it must be created with new, and a pointer to it must
    // not be used once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);

    actPesquisar = criaAcaoTemplate(this, text("actPesquisar"), text("&Pesquisar"), {},
                                    QKeySequence(Qt::CTRL | Qt::Key_P));
    actImprimir = criaAcaoTemplate(this, text("actImprimir"), text("&Imprimir"), {},
                                   QKeySequence(Qt::CTRL | Qt::Key_I));
    actFechar = criaAcaoTemplate(this, text("actFechar"), text("&Fechar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_F));
    actAjuda =
        criaAcaoTemplate(this, text("actAjuda"), text("Ajuda"), {}, QKeySequence(Qt::Key_F1));
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    auto *layout = new QVBoxLayout(this);
    auto *criterios = new QGridLayout;
    criterios->addWidget(new QLabel(text("Cliente"), this), 0, 0);
    auto *cliente = new QHBoxLayout;
    edtCodCli = new QLineEdit(this);
    edtCodCli->setObjectName(text("edtCodCli"));
    edtCodCli->setMaximumWidth(90);
    // Lets only digits, or nothing at all, be typed, so the conversions with toInt() never meet a
    // sign or a letter.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(text("\\d*")), edtCodCli));
    btnPesquisar = new QToolButton(this);
    btnPesquisar->setObjectName(text("btnPesquisar"));
    btnPesquisar->setText(text("..."));
    btnPesquisar->setToolTip(text("Pesquisar cliente"));
    edtNomeCli = new QLineEdit(this);
    edtNomeCli->setObjectName(text("edtNomeCli"));
    edtNomeCli->setReadOnly(true);
    edtNomeCli->setMinimumWidth(300);
    cliente->addWidget(edtCodCli);
    cliente->addWidget(btnPesquisar);
    cliente->addWidget(edtNomeCli, 1);
    criterios->addLayout(cliente, 0, 1, 1, 3);

    auto *periodo = new QGroupBox(text("Periodo "), this);
    auto *periodoLayout = new QHBoxLayout(periodo);
    wwdtpIni = new QDateEdit(periodo);
    wwdtpIni->setObjectName(text("wwdtpIni"));
    wwdtpFim = new QDateEdit(periodo);
    wwdtpFim->setObjectName(text("wwdtpFim"));
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(text("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    periodoLayout->addWidget(new QLabel(text("De"), periodo));
    periodoLayout->addWidget(wwdtpIni);
    periodoLayout->addWidget(new QLabel(text("Até"), periodo));
    periodoLayout->addWidget(wwdtpFim);
    criterios->addWidget(periodo, 1, 0, 1, 2);

    auto *movto = new QGroupBox(text("Tipo de Movimento"), this);
    auto *movtoLayout = new QHBoxLayout(movto);
    cmbTipoMovto = new QComboBox(movto);
    cmbTipoMovto->setObjectName(text("cmbTipoMovto"));
    cmbTipoMovto->setMinimumWidth(220);
    movtoLayout->addWidget(cmbTipoMovto);
    criterios->addWidget(movto, 1, 2);

    auto *tipo = new QGroupBox(text("Tipo Pesquisa"), this);
    tipo->setObjectName(text("rdgTipoPesquisa"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdbData = new QRadioButton(text("Data"), tipo);
    rdbData->setObjectName(text("rdbData"));
    rdbDataEntrega = new QRadioButton(text("Data Entrega"), tipo);
    rdbDataEntrega->setObjectName(text("rdbDataEntrega"));
    // Both radio buttons share the group box as parent, which makes them exclude each other.
    // Starting with this one checked makes filtro() give query type 1 until the user changes it.
    rdbData->setChecked(true);
    tipoLayout->addWidget(rdbData);
    tipoLayout->addWidget(rdbDataEntrega);
    criterios->addWidget(tipo, 1, 3);
    criterios->setColumnStretch(4, 1);
    layout->addLayout(criterios);

    auto *botoes = new QHBoxLayout;
    // The buttons only trigger the actions, so a click and the keyboard shortcut run the same
    // code. The object name swaps the three-letter prefix: "actImprimir" loses "act" and becomes
    // "btnImprimir".
    for (QAction *a : {actPesquisar, actImprimir, actAjuda, actFechar}) {
        auto *b = new QPushButton(a->text(), this);
        b->setObjectName(text("btn") + a->objectName().mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(text("lblTotal"));
    QFont negrito = lblTotal->font();
    negrito.setBold(true);
    lblTotal->setFont(negrito);
    botoes->addWidget(lblTotal);
    layout->addLayout(botoes);

    // The order of these ten columns is repeated in mostra(), which appends its cells by position,
    // and in the widths below. A new column has to be added in all three places.
    itens = new QStandardItemModel(0, 10, this);
    itens->setHorizontalHeaderLabels({text("Pedido"), text("Dt.Pedido"), text("Tipo Movto."),
                                      text("Dt.Entrega"), text("Código"), text("Produto"),
                                      text("Quantidade"), text("Vr.Unitário"), text("Vr.Original"),
                                      text("Vr.Total")});
    // Sorts by the raw value that mostra() stores beside the shown text. Sorted as text, order 10
    // would come before order 9, and 02/02 before 10/01.
    itens->setSortRole(Qt::UserRole);
    wwDBGridFichaCli = new QTableView(this);
    wwDBGridFichaCli->setObjectName(text("wwDBGridFichaCli"));
    wwDBGridFichaCli->setModel(itens);
    wwDBGridFichaCli->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGridFichaCli->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGridFichaCli->verticalHeader()->hide();
    wwDBGridFichaCli->verticalHeader()->setDefaultSectionSize(22);
    wwDBGridFichaCli->horizontalHeader()->setStretchLastSection(true);
    // A click on a title sorts the rows by that column (again: the other way round).
    wwDBGridFichaCli->horizontalHeader()->setSectionsClickable(true);
    // The view's own sorting is not switched on, so the click does the work. A click on the column
    // that already carries an ascending indicator turns it to descending; any other click sorts
    // ascending. The indicator is set before the model is sorted, so the next click can read the
    // current state from the header.
    connect(wwDBGridFichaCli->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) {
                QHeaderView *h = wwDBGridFichaCli->horizontalHeader();
                const Qt::SortOrder ordem = h->sortIndicatorSection() == coluna &&
                                                    h->sortIndicatorOrder() == Qt::AscendingOrder
                                                ? Qt::DescendingOrder
                                                : Qt::AscendingOrder;
                h->setSortIndicatorShown(true);
                h->setSortIndicator(coluna, ordem);
                itens->sort(coluna, ordem);
            });
    // One width per column, in the model's order. The last one gives way to the stretching set
    // above.
    const int larguras[] = {70, 80, 130, 80, 80, 330, 90, 95, 95, 100};
    for (int c = 0; c < 10; ++c)
        wwDBGridFichaCli->setColumnWidth(c, larguras[c]);
    layout->addWidget(wwDBGridFichaCli, 1);

    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(text("stbPrincipal"));
    stbPainel0 = criaPainelStatus(stbPrincipal, 300);
    layout->addWidget(stbPrincipal);

    // editingFinished comes on Enter and when the field loses focus, so the name is looked up
    // before the user gets to the other criteria. A setText() from code does not send it, so
    // filling the field from the search dialog or from buscaCliente() starts no second lookup.
    connect(edtCodCli, &QLineEdit::editingFinished, this, [this] { edtCodCliExit(); });
    connect(btnPesquisar, &QToolButton::clicked, this, [this] { btnPesquisarClick(); });
}

TF_fichacli::~TF_fichacli()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TF_fichacli::Caption()
{
    return text(":: Ficha do cliente ::");
}

// Loads the lists and dates on the first show only. Spontaneous events come from the window
// system, for example when a minimised window is restored, and must not reset criteria the user
// has already chosen. The flag is set before FormShow(), so a failed load is reported once and not
// tried again on the next show. The exception is caught here because it must not travel through
// Qt's event delivery.
void TF_fichacli::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), text("E"));
        }
    }
}

// Escape closes the window, which also deletes it, so the handler returns at once and does not
// pass the event on.
void TF_fichacli::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Puts the criteria in their starting state: the movement types for the current company and user,
// and today as both ends of the period. It clears the combo first, so calling it again does not
// double the entries.
void TF_fichacli::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::TiposMovimentoFiltro filtro;
    filtro.ativo = text("S");
    filtro.habVenda = text("S");
    cmbTipoMovto->clear();
    for (const app::LookupItem &item : app::ComboTiposMovimento(
             db_, app::lookupScope(db_, db::currentCompany(), u.userCode), filtro, true, true))
        cmbTipoMovto->addItem(item.text, item.code);
    if (cmbTipoMovto->findText(text("000-TODOS")) < 0)
        cmbTipoMovto->insertItem(0, text("000-TODOS"));
    cmbTipoMovto->setCurrentIndex(0);
    // Today comes from the database server, so a wrong clock on the workstation does not shift the
    // default period.
    const QDate hoje = db::toDate(db_.serverDateTime());
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

// Looks up the typed code and returns true only when the customer exists. An empty field clears
// both fields without a message. An unknown code shows a message and clears the name, but leaves
// the code in place for the user to correct. Database errors pass through as exceptions, and both
// callers catch them.
bool TF_fichacli::buscaCliente()
{
    const QString codigo = edtCodCli->text().trimmed();
    if (codigo.isEmpty()) {
        edtCodCli->clear();
        edtNomeCli->clear();
        return false;
    }
    // Only the current company's customers (the code alone would find another company's).
    const auto nome = NomeClienteFicha(db_, db::currentCompany(), codigo.toInt());
    if (!nome) {
        MensagemSistema(text("Cliente não encontrado."), text("I"));
        edtNomeCli->clear();
        return false;
    }
    // Writes the code back in its plain form: "00042" becomes "42".
    edtCodCli->setText(QString::number(codigo.toInt()));
    edtNomeCli->setText(*nome);
    return true;
}

void TF_fichacli::edtCodCliExit()
{
    try {
        buscaCliente();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

// Takes the code and name straight from the dialog, as no lookup follows a setText(). If the
// dialog is cancelled or gives no positive code, both fields stay as they were.
void TF_fichacli::btnPesquisarClick()
{
    sales::TF_conCliente consulta(db_, this);
    if (consulta.exec() == QDialog::Accepted && consulta.CodCli() > 0) {
        edtCodCli->setText(QString::number(consulta.CodCli()));
        edtNomeCli->setText(consulta.NomeFantasia());
    }
}

// Collects the criteria for the queries. The movement type is taken from the entry's text, not
// from its stored code, so the texts must start with three digits: an entry beginning with "012-"
// gives 12. A text that does not start that way would give 0.
FiltroFichaCliente TF_fichacli::filtro() const
{
    FiltroFichaCliente f;
    f.cliente = edtCodCli->text().trimmed().toInt();
    f.de = wwdtpIni->date();
    f.ate = wwdtpFim->date();
    f.tipoConsulta = rdbDataEntrega->isChecked() ? 2 : 1;
    f.tipoMovimento = cmbTipoMovto->currentText().left(3).toInt();
    return f;
}

void TF_fichacli::actPesquisarExecute()
{
    // Tested before buscaCliente(), which returns false on an empty field without telling the user
    // anything.
    if (edtCodCli->text().trimmed().isEmpty()) {
        MensagemSistema(text("Informe o Código do cliente"), text("I"));
        edtCodCli->setFocus();
        return;
    }
    try {
        // The lookup is repeated here because the code may have changed without the field losing
        // focus, for example when the search starts from its shortcut. It shows its own message
        // when the customer is not found.
        if (!buscaCliente())
            return;
        if (wwdtpIni->date() > wwdtpFim->date()) {
            MensagemSistema(text("A data inicial não poder ser maior que a final!"), text("I"));
            wwdtpFim->setFocus();
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        stbPainel0->setText(text("Aguarde pesquisando..."));
        // Runs on every way out of the block, exceptions included. As it belongs to the try block,
        // it has already restored the cursor when the catch shows the message. Override cursors
        // stack, so each one set needs one restore.
        const auto restaura = qScopeGuard([this] {
            stbPainel0->clear();
            QApplication::restoreOverrideCursor();
        });
        // One filter serves both queries, so the list and the total answer the same question. The
        // grid is filled after both have succeeded; if either throws, the previous rows and total
        // stay together.
        const FiltroFichaCliente f = filtro();
        const db::RowSet rows = ItensFichaCliente(db_, db::currentCompany(), f);
        total_ = TotalFichaCliente(db_, db::currentCompany(), f);
        mostra(rows);
        lblTotal->setText(text("Total Geral: R$ ") + formatFloat(mascaraValor, total_));
        wwDBGridFichaCli->setFocus();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

// Replaces the grid's content and keeps the rows for printing. Removing the rows, rather than
// clearing the model, keeps the column headings.
void TF_fichacli::mostra(const db::RowSet &rows)
{
    linhas_ = rows;
    itens->removeRows(0, itens->rowCount());
    // New rows arrive in the query's order, so the arrow of an earlier sort would no longer be
    // true.
    wwDBGridFichaCli->horizontalHeader()->setSortIndicatorShown(false);
    // Each cell holds two values: the text to show and, under Qt::UserRole, the key used for
    // sorting. Dates and numbers therefore sort by value and not by their formatted text.
    const auto item = [](const QString &shown, const QVariant &key, bool right) {
        auto *i = new QStandardItem(shown);
        i->setData(key, Qt::UserRole);
        if (right)
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return i;
    };
    const QString dm = text("dd/MM/yy");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto v = [&](const char *c) { return rows.value(r, text(c)); };
        const QDate data = db::toDate(v("DATA"));
        const QDate entrega = db::toDate(v("DT_ENTREGA"));
        itens->appendRow(
            {item(v("COD_PED").toString(), v("COD_PED").toInt(), true),
             item(data.toString(dm), data, false),
             item(v("APELIDO").toString(), v("APELIDO"), false),
             item(entrega.toString(dm), entrega, false),
             item(v("COD_PROD").toString(), v("COD_PROD"), false),
             item(v("DESCRICAO").toString(), v("DESCRICAO"), false),
             item(formatFloat(mascaraQtd, v("QTD").toDouble()), v("QTD").toDouble(), true),
             item(formatFloat(mascaraValor, v("VR_UNIT").toDouble()), v("VR_UNIT").toDouble(),
                  true),
             item(formatFloat(mascaraValor, v("VR_VENDA_ORIG").toDouble()),
                  v("VR_VENDA_ORIG").toDouble(), true),
             item(formatFloat(mascaraValor, v("VR_UNIT_TOTAL").toDouble()),
                  v("VR_UNIT_TOTAL").toDouble(), true)});
    }
}

// Prints the rows of the last search in the order the query gave them; a sort made in the grid
// changes the model, not linhas_. The total is the one already fetched, and the time of issue
// comes from the server.
void TF_fichacli::actImprimirExecute()
{
    try {
        CabecalhoFichaCliente cab;
        cab.de = wwdtpIni->date();
        cab.ate = wwdtpFim->date();
        cab.tipoConsulta = rdbDataEntrega->isChecked() ? 2 : 1;
        cab.tipoMovimento = cmbTipoMovto->currentText();
        cab.cliente = edtCodCli->text().trimmed().toInt();
        cab.nomeCliente = edtNomeCli->text();
        cab.emissao = db_.serverDateTime();
        report::ShowPreview(MontaFichaCliente(linhas_, cab, total_), Caption(), this);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

} // namespace tarvo::commercial
