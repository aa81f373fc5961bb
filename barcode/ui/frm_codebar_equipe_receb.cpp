/*
 * Keeps the crew of one receiving lot, whose code and branch are fixed at construction. Carrega is
 * the single path from the database to the screen: it refills equipe_, the crew grid and the list
 * of free staff, and it runs at construction, after an inclusion or removal, and when the window
 * becomes active. Incluir and RetirarDaEquipe write through the receiving rules and then reload,
 * so the widgets hold nothing of their own except the ticks. Removal relies on a grid row and a
 * row of equipe_ having the same number.
 */
#include "barcode/ui/frm_codebar_equipe_receb.h"

#include "barcode/recebimento/conferencia_descarga.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/window_opener.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The list that builds the grid in the constructor also fills it in Carrega, so a column added or
// moved here reaches both and they cannot disagree.
QList<ColunaGrade> colunasEquipe()
{
    return {{u"COD_FUNC"_s, u"Cód.Func"_s, ColunaGrade::Tipo::Inteiro},
            {u"NOME"_s, u"Funcionário"_s},
            {u"FUNCIONARIO_EMP"_s, u"Empregado"_s},
            {u"USUARIO_CAD"_s, u"Usuário Cad."_s},
            {u"DT_HR_CAD"_s, u"Dt.Hr.Cad"_s, ColunaGrade::Tipo::DataHora}};
}

// The user's name, not the nickname the label windows use; it goes with each inclusion and with
// the audit entry.
QString usuarioNome()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name;
}

QLineEdit *somenteLeitura(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

} // namespace

QString TfrmCodeBarEquipeReceb::Caption()
{
    return u":: Equipe de Recebimento i|||ii|||i||i||| ::"_s;
}

// The first Carrega comes last because it writes into the grid, the code field and the list. The
// database is kept by reference and must outlive the window.
TfrmCodeBarEquipeReceb::TfrmCodeBarEquipeReceb(db::Database &db, const QString &lote, int filial, QWidget *parent)
    : QWidget(parent), db_(db), lote_(lote), filial_(filial)
{
    setObjectName(u"TfrmCodeBarEquipeReceb"_s);
    setWindowTitle(Caption());
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    edtFilial = somenteLeitura(u"edtFilial"_s, this);
    edtFilial->setText(QString::number(filial));
    edtLote = somenteLeitura(u"edtLote"_s, this);
    edtLote->setText(lote);
    topo->addWidget(new QLabel(u"Filial"_s, this));
    topo->addWidget(edtFilial);
    topo->addWidget(new QLabel(u"Lote"_s, this));
    topo->addWidget(edtLote);
    topo->addStretch();
    v->addLayout(topo);

    auto *corpo = new QHBoxLayout;
    auto *grupoEquipe = new QGroupBox(u"Equipe de Recebimento"_s, this);
    auto *ge = new QVBoxLayout(grupoEquipe);
    auto *codigo = new QHBoxLayout;
    edtCodEquipe = somenteLeitura(u"edtCodEquipe"_s, grupoEquipe);
    codigo->addWidget(new QLabel(u"Código da Equipe"_s, grupoEquipe));
    codigo->addWidget(edtCodEquipe);
    codigo->addStretch();
    ge->addLayout(codigo);
    grdEquipe = NovaGradeCodeBar(grupoEquipe, u"grdEquipe"_s, colunasEquipe());
    ge->addWidget(grdEquipe, 1);
    btnRetirar = new QPushButton(u"Retirar da Equipe"_s, grupoEquipe);
    ge->addWidget(btnRetirar, 0, Qt::AlignLeft);
    corpo->addWidget(grupoEquipe, 3);

    auto *grupoDisp = new QGroupBox(u"Funcionários"_s, this);
    auto *gd = new QVBoxLayout(grupoDisp);
    // The target "#" leads nowhere: a QLabel that does not open external links emits linkActivated
    // instead, and that signal opens the register.
    lblDescarregadores = new QLabel(u"<a href=\"#\">Descarregadores</a>"_s, grupoDisp);
    lblDescarregadores->setObjectName(u"lblDescarregadores"_s);
    lblDescarregadores->setToolTip(u"Cadastro de Funcionário de Recebimento"_s);
    gd->addWidget(lblDescarregadores);
    lstDisponiveis = new QListWidget(grupoDisp);
    lstDisponiveis->setObjectName(u"chklstFuncionarios"_s);
    // Two columns of check boxes.
    lstDisponiveis->setViewMode(QListView::ListMode);
    lstDisponiveis->setFlow(QListView::TopToBottom);
    // With wrapping on, the top-to-bottom flow starts a new column when the height is used up, and
    // Adjust lays the items out again on a resize.
    lstDisponiveis->setWrapping(true);
    lstDisponiveis->setResizeMode(QListView::Adjust);
    gd->addWidget(lstDisponiveis, 1);
    btnIncluir = new QPushButton(u"Incluir"_s, grupoDisp);
    gd->addWidget(btnIncluir, 0, Qt::AlignLeft);
    corpo->addWidget(grupoDisp, 2);
    v->addLayout(corpo, 1);

    btnAvancar = new QPushButton(u"Avançar"_s, this);
    v->addWidget(btnAvancar, 0, Qt::AlignRight);

    connect(btnIncluir, &QPushButton::clicked, this, &TfrmCodeBarEquipeReceb::Incluir);
    connect(btnRetirar, &QPushButton::clicked, this, &TfrmCodeBarEquipeReceb::RetirarDaEquipe);
    connect(lblDescarregadores, &QLabel::linkActivated, this, &TfrmCodeBarEquipeReceb::Descarregadores);
    // The window does not open the next step or close itself; whoever listens to avancou gets the
    // lot and the branch.
    connect(btnAvancar, &QPushButton::clicked, this, [this] { Q_EMIT avancou(lote_, filial_); });
    Carrega();
}

bool TfrmCodeBarEquipeReceb::event(QEvent *e)
{
    // The staff register may have changed while another window was active.
    if (e->type() == QEvent::WindowActivate)
        Carrega();
    // The event is only observed, so QWidget still has to get it for its own handling.
    return QWidget::event(e);
}

void TfrmCodeBarEquipeReceb::Carrega()
{
    const int empresa = db::currentCompany();
    equipe_ = EquipeDoLote(db_, empresa, filial_, lote_);
    PreencheGradeCodeBar(grdEquipe, colunasEquipe(), equipe_);
    // The crew code is read from the first row; a lot with no crew yet shows a blank field.
    edtCodEquipe->setText(equipe_.isEmpty() ? QString() : equipe_.value(0, u"COD_EQUIPE"_s).toString());
    lstDisponiveis->clear();
    const db::RowSet livres = FuncionariosDisponiveisEquipe(db_, empresa, filial_, lote_);
    for (int i = 0; i < livres.size(); ++i) {
        auto *item = new QListWidgetItem(
            TextoFuncionarioEquipe(livres.value(i, u"COD_FUNC"_s).toInt(), livres.value(i, u"NOME"_s).toString(),
                                   livres.value(i, u"FUNCIONARIO_EMP"_s).toString()),
            lstDisponiveis);
        // The employee's code travels with the item, so Incluir never has to take the displayed
        // text apart.
        item->setData(Qt::UserRole, livres.value(i, u"COD_FUNC"_s));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once it has a check state, so the unticked state must
        // be set as well as the flag.
        item->setCheckState(Qt::Unchecked);
    }
}

void TfrmCodeBarEquipeReceb::Incluir()
{
    // The ticks are gathered before anything else, since Carrega recreates the items unticked.
    QList<int> marcados;
    for (int i = 0; i < lstDisponiveis->count(); ++i)
        if (lstDisponiveis->item(i)->checkState() == Qt::Checked)
            marcados << lstDisponiveis->item(i)->data(Qt::UserRole).toInt();
    // A failure is shown and the reload below still runs, so the lists show what is stored whether
    // the inclusion worked or not.
    try {
        IncluiNaEquipe(db_, db::currentCompany(), filial_, lote_, marcados, usuarioNome());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    Carrega();
}

void TfrmCodeBarEquipeReceb::RetirarDaEquipe()
{
    // Without a current cell the row is -1 and nothing happens; the upper bound is that of
    // equipe_, because the code is read from there.
    const int r = grdEquipe->currentRow();
    if (r < 0 || r >= equipe_.size())
        return;
    RetiraDaEquipe(db_, db::currentCompany(), filial_, lote_, equipe_.value(r, u"COD_FUNC"_s).toInt());
    Carrega();
}

// Records the use of the routine, then opens the register by its class name as a single instance.
// Nothing comes back from it directly: staff changes appear when this window is activated again
// and reloads.
void TfrmCodeBarEquipeReceb::Descarregadores()
{
    app::GravaAuditoriaRotina(db_, usuarioNome(), u"Funcionários de Recebimento"_s);
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.centralizada = true;
    ui::windowOpener().open(u"TfrmFuncSeparacao"_s, modo);
}

} // namespace tarvo::barcode
