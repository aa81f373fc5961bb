// The cheques page of the titles-per-customer window and its spreadsheet export.

#include "framework/core/app_home.h"
#include "framework/core/format_float.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Builds the cheques page, loads its grid by status filter, sorts it on a header click, exports it
// and reacts to a change of page. A click on a filter box runs ConsultaChequesCliente, which turns
// the ticked boxes into status codes and passes the result to mostraCheques. The sort ends in
// mostraCheques too, so cheques_ and the grid rows keep the same order. montaCheques has to run
// before the query, the sort or the export, because it creates the widgets they use.
QCheckBox *caixa(QWidget *pai, const QString &nome, const QString &texto, bool marcada)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    c->setChecked(marcada);
    return c;
}

} // namespace

// pgcPrincipal and DBGrid1 must exist before this runs: the first becomes the parent of the page
// and the second receives the export action. The page is only returned, not inserted as a tab
// here.
QWidget *TF_tituloscli::montaCheques()
{
    auto *tbsCheques = new QWidget(pgcPrincipal);
    tbsCheques->setObjectName(u"tbsCheques"_s);
    auto *v = new QVBoxLayout(tbsCheques);
    auto *status = new QHBoxLayout;
    chkDisponivel = caixa(tbsCheques, u"chkDisponivel"_s, u"Disponível"_s, true);
    chkUtilizado = caixa(tbsCheques, u"chkUtilizado"_s, u"Utilizado"_s, false);
    chkDepositado = caixa(tbsCheques, u"chkDepositado"_s, u"Depositado"_s, false);
    chkDepositoProg = caixa(tbsCheques, u"chkDepositoProg"_s, u"Depósito Prog."_s, false);
    chkDevolvido = caixa(tbsCheques, u"chkDevolvido"_s, u"Devolvido"_s, true);
    chkTodos = caixa(tbsCheques, u"chkTodos"_s, u"Todos"_s, false);
    for (QCheckBox *c :
         {chkDisponivel, chkUtilizado, chkDepositado, chkDepositoProg, chkDevolvido, chkTodos}) {
        status->addWidget(c);
        // The clicked signal follows a user's click and not setChecked, so ticking a box from code
        // starts no query.
        connect(c, &QCheckBox::clicked, this,
                [this] { ui::guarded([this] { ConsultaChequesCliente(); }); });
    }
    status->addStretch();
    v->addLayout(status);
    wwdbegridCheques = new QTableWidget(0, 10, tbsCheques);
    wwdbegridCheques->setObjectName(u"wwdbegridCheques"_s);
    wwdbegridCheques->setHorizontalHeaderLabels(
        {u"CMC7"_s, u"Banco"_s, u"Agência"_s, u"Conta Corrente"_s, u"Número"_s, u"Valor"_s,
         u"Data Pagto."_s, u"Status"_s, u"Nome"_s, u"CPF/CNPJ"_s});
    wwdbegridCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbegridCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbegridCheques->verticalHeader()->setVisible(false);
    connect(wwdbegridCheques->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { OrdenaCheques(coluna); });
    v->addWidget(wwdbegridCheques, 1);
    auto *rodape = new QHBoxLayout;
    edtTotal = new QLineEdit(tbsCheques);
    edtTotal->setObjectName(u"edtTotal"_s);
    edtQtd = new QLineEdit(tbsCheques);
    edtQtd->setObjectName(u"edtQtd"_s);
    rodape->addStretch();
    for (const auto &[texto, e] :
         {std::pair{u"Total Geral...:"_s, edtTotal}, std::pair{u"Qtd...:"_s, edtQtd}}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(120);
        rodape->addWidget(new QLabel(texto, tbsCheques));
        rodape->addWidget(e);
    }
    v->addLayout(rodape);
    // Both grids offer it; it always exports the cheques.
    actExportar = new QAction(u"&Exportar"_s, this);
    actExportar->setShortcut(QKeySequence(u"Ctrl+E"_s));
    connect(actExportar, &QAction::triggered, this,
            [this] { ui::guarded([this] { ExportarCheques(); }); });
    // Adding the action to a grid puts it in that grid's context menu and also ties Ctrl+E to it.
    for (QTableWidget *g : {DBGrid1, wwdbegridCheques}) {
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->addAction(actExportar);
    }
    // Has to come after the grid and both total boxes are created, because it writes to all three.
    mostraCheques({});
    return tbsCheques;
}

// With no customer chosen the list is emptied, so the cheques of an earlier customer do not stay
// on screen.
void TF_tituloscli::ConsultaChequesCliente()
{
    if (codCli_ == 0) {
        mostraCheques({});
        return;
    }
    QStringList status;
    // The position in this array is the status code sent to the query, so reordering it changes
    // the filter. The boxes ticked at the start, Disponível and Devolvido, give "0" and "4";
    // chkTodos gives "0" to "4" whatever the others say.
    const QCheckBox *caixas[] = {chkDisponivel, chkUtilizado, chkDepositado, chkDepositoProg,
                                 chkDevolvido};
    for (int i = 0; i < 5; ++i)
        if (chkTodos->isChecked() || caixas[i]->isChecked())
            status << QString::number(i);
    // The receivables:: prefix is needed: inside the class the plain name finds this method, which
    // hides the free function that runs the query.
    mostraCheques(receivables::ConsultaChequesCliente(*db_, db::currentCompany(), codCli_, status));
}

// Sorts a copy in ascending order and shows it again without going back to the database. The order
// is not remembered, so the next query shows the rows as they arrive.
void TF_tituloscli::OrdenaCheques(int coluna)
{
    if (cheques_.linhas.isEmpty() || coluna < 0 || coluna > 9)
        return;
    // The cases follow the column order of the grid headers and of the texts in mostraCheques; a
    // new or moved column must change in all three. Value and date are compared as such, not as
    // shown: 90 comes before 1000, although the text "1.000,00" would sort before "90,00".
    const auto chave = [coluna](const ChequeCliente &c) -> QVariant {
        switch (coluna) {
        case 0: return c.cmc7;
        case 1: return c.codBan;
        case 2: return c.agencia;
        case 3: return c.contaCorrente;
        case 4: return c.numCheq;
        case 5: return c.valor;
        case 6: return c.dataPagto;
        case 7: return DescricaoStatusCheque(c.status);
        case 8: return c.nome;
        default: return c.cpf;
        }
    };
    ChequesCliente ordenados = cheques_;
    // Stable, so cheques with equal keys keep their earlier order: sorting by name and then by
    // bank leaves the names in order within each bank.
    std::stable_sort(ordenados.linhas.begin(), ordenados.linhas.end(),
                     [&](const ChequeCliente &a, const ChequeCliente &b) {
                         return QVariant::compare(chave(a), chave(b)) ==
                                QPartialOrdering::Less;
                     });
    mostraCheques(ordenados);
}

// Replaces the cached list and redraws every row from it. The total and the count come from the
// struct and are not summed here, so whoever builds a ChequesCliente must fill them in; the sort
// keeps them by copying the whole struct.
void TF_tituloscli::mostraCheques(const ChequesCliente &cheques)
{
    cheques_ = cheques;
    wwdbegridCheques->setRowCount(0);
    const QColor fundo(166, 202, 240);
    for (const ChequeCliente &c : cheques.linhas) {
        const int r = wwdbegridCheques->rowCount();
        wwdbegridCheques->insertRow(r);
        const QStringList textos{
            c.cmc7,
            c.codBan,
            c.agencia,
            c.contaCorrente,
            c.numCheq,
            formatFloat(u"#,##0.00"_s, c.valor),
            c.dataPagto.isValid() ? c.dataPagto.date().toString(u"dd/MM/yyyy"_s) : QString(),
            DescricaoStatusCheque(c.status),
            c.nome,
            c.cpf};
        for (int col = 0; col < textos.size(); ++col) {
            auto *item = new QTableWidgetItem(textos[col]);
            // Returned cheques in red; the date and value cells black on sky blue.
            item->setForeground(c.status == u"4"_s ? QColor(Qt::red) : QColor(Qt::black));
            // Runs after the general colour, so a returned cheque has these two cells in black
            // while the rest of its row is red.
            if (col == 5 || col == 6) {
                item->setForeground(QColor(Qt::black));
                item->setBackground(fundo);
            }
            if (col == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbegridCheques->setItem(r, col, item);
        }
    }
    edtTotal->setText(cheques.linhas.isEmpty() ? u"0,00"_s
                                               : formatFloat(u"#,##0.00"_s, cheques.total));
    edtQtd->setText(QString::number(cheques.quantidade));
}

// Into the user's home folder rather than whatever folder the program runs in.
void TF_tituloscli::ExportarCheques()
{
    // The name is fixed, so each export goes to the same path; the file has to be written before
    // it is opened.
    const QString caminho = homePath(u"ChequesPorCliente.slk"_s);
    ui::exportGrid(*wwdbegridCheques, ui::GridExportType::Sylk, caminho);
    ui::openExportedFile(caminho);
}

// The action buttons belong to the titles page.
void TF_tituloscli::pgcPrincipalChange()
{
    const bool titulos = pgcPrincipal->currentIndex() == 0;
    for (QPushButton *b : {btnImprimir, btnBoleto, btnCobEscritural, btnAlteraBO, btnLegenda})
        b->setVisible(titulos);
    // Comes after the buttons are hidden, because the movements search shows btnImprimir again.
    // With no customer, or with a reversed period, the print button stays hidden on this page.
    if (pgcPrincipal->currentIndex() == 2 && codCli_ > 0)
        ui::guarded([this] { btnPesqMovEnter(); });
}

} // namespace tarvo::receivables
