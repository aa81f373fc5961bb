/*
 * Collects the filters of an income statement, computes it as a job and shows the report preview.
 * The first show fills the lists through FormShow. Printing checks the period and the two check
 * lists, takes a snapshot of the choices with Filtro, and passes it to CalculaDemonstracao inside
 * jobs::runJob. The result is kept in demonstracao_ and joined with a heading that repeats the
 * chosen filters.
 */
#include "treasury/ui/frm_rel_demo_result.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

TfrmRelDemoResult::TfrmRelDemoResult(QWidget *parent)
    : TfrmRelDemoResult(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the controls without querying the database; the lists are filled later by FormShow. The
// form deletes itself on close, so it has to be created with new.
TfrmRelDemoResult::TfrmRelDemoResult(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelDemoResult"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    cxckhbxCentroCusto = new TRyCheckCombo(this);
    cxckhbxCentroCusto->setObjectName(u"cxckhbxCentroCusto"_s);
    cxckhbxCentroCusto->setMinimumWidth(320);
    cxckhbxSupervisorVendas = new TRyCheckCombo(this);
    cxckhbxSupervisorVendas->setObjectName(u"cxckhbxSupervisorVendas"_s);
    cxckhbxSupervisorVendas->setMinimumWidth(320);
    auto *periodo = new QHBoxLayout;
    wwdtpIni = new QDateEdit(QDate::currentDate(), this);
    wwdtpFim = new QDateEdit(QDate::currentDate(), this);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    // The editors show month and year, but the value still holds a day. BitBtn1Click therefore
    // moves both ends to day 1 before comparing them.
    for (QDateEdit *d : {wwdtpIni, wwdtpFim})
        d->setDisplayFormat(u"MM/yyyy"_s);
    periodo->addWidget(new QLabel(u"De"_s));
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(new QLabel(u"Até"_s));
    periodo->addWidget(wwdtpFim);
    periodo->addStretch();
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Centro de Custo"_s, cxckhbxCentroCusto);
    form->addRow(u"Supervisor de Vendas"_s, cxckhbxSupervisorVendas);
    form->addRow(u"Período (Mês/Ano)"_s, periodo);
    layout->addLayout(form);
    auto *opcoes = new QHBoxLayout;
    wwrdgTipoData = grupo(u"Tipo de Data"_s, {u"Pagamento"_s, u"Vencimento"_s, u"Emissão"_s}, this);
    wwrdgVisualizacao = grupo(u"Visualização"_s, {u"Despesas"_s, u"Contas Resultado"_s}, this);
    wwrdgFonteColDesc = grupo(u"Fonte / Coluna Descrição"_s, {u"Normal"_s, u"Reduzida"_s}, this);
    // The cast works because grupo makes the surrounding group box the parent of each button
    // group; the box is the widget to lay out.
    for (QButtonGroup *g : {wwrdgTipoData, wwrdgVisualizacao, wwrdgFonteColDesc})
        opcoes->addWidget(qobject_cast<QWidget *>(g->parent()));
    layout->addLayout(opcoes);
    ckbContasComGrupos = new QCheckBox(u"Apenas Contas de Despesas com Grupo vinculado"_s, this);
    ckbContasComGrupos->setObjectName(u"ckbContasComGrupos"_s);
    chkCusto = new QCheckBox(u"Considera Custo Médio"_s, this);
    chkCusto->setObjectName(u"chkCusto"_s);
    layout->addWidget(ckbContasComGrupos);
    layout->addWidget(chkCusto);
    // The option applies to the expense view, which has id 0. That view is checked at the start
    // and the box begins enabled, so no initial call is needed.
    connect(wwrdgVisualizacao, &QButtonGroup::idClicked, this,
            [this](int id) { ckbContasComGrupos->setEnabled(id == 0); });
    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(u"&Imprimir"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    for (QPushButton *b : {BitBtn1, btnAjuda, btnFechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    stbCtDesp = new QStatusBar(this);
    stbCtDesp->setObjectName(u"stbCtDesp"_s);
    layout->addWidget(stbCtDesp);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    resize(720, 440);
}

QString TfrmRelDemoResult::Caption()
{
    return u":: Demonstração de Resultados ::"_s;
}

// Each button's id is its position in the list, and Filtro passes these ids on, so reordering the
// labels changes what is calculated. The first option is checked from the start, which keeps
// checkedId from returning -1 and requires a list that is not empty.
QButtonGroup *TfrmRelDemoResult::grupo(const QString &titulo, const QStringList &opcoes,
                                       QWidget *pai)
{
    auto *caixa = new QGroupBox(titulo, pai);
    auto *linhas = new QVBoxLayout(caixa);
    auto *g = new QButtonGroup(caixa);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], caixa);
        linhas->addWidget(r);
        g->addButton(r, i);
    }
    g->button(0)->setChecked(true);
    return g;
}

// A widget receives this event each time it is shown again. The flag limits the filling to the
// first time, so hiding and showing the form keeps the user's choices.
void TfrmRelDemoResult::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TfrmRelDemoResult::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Loads the lists within the lookup scope of the current company and user, then sets the starting
// choices: all branches, the first entry of each check list and the current month.
void TfrmRelDemoResult::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboFiliais(db_, escopo, true, cbbFilial);
    // Every branch first, also for a user whose list carries no "all" item.
    if (cbbFilial->count() == 0 || !cbbFilial->itemText(0).startsWith(u"000-"_s))
        cbbFilial->insertItem(0, u"000-TODAS"_s, 0);
    // Set explicitly because inserting an item in front of a filled combo moves the current index
    // along with the old item.
    cbbFilial->setCurrentIndex(0);
    PreencheCheckComboCentrosCusto(db_, escopo, u"A"_s, true, true, cxckhbxCentroCusto);
    PreencheCheckComboSupervisores(db_, escopo, u"C"_s, true, true, cxckhbxSupervisorVendas);
    for (TRyCheckCombo *c : {cxckhbxCentroCusto, cxckhbxSupervisorVendas})
        if (c->itemCount() > 0)
            c->setChecked(0, true);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
}

// Turns the checked entries into a list of codes by cutting each text at its first hyphen:
// "12-Norte" and "15-Sul" give "(12,15)". With nothing checked the result is empty, which
// BitBtn1Click uses to detect a missing choice.
QString TfrmRelDemoResult::listaTexto(const TRyCheckCombo *combo) const
{
    QStringList codigos;
    for (const QString &t : combo->checkedTexts())
        codigos << t.section(u'-', 0, 0).trimmed();
    return codigos.isEmpty() ? QString() : u"("_s + codigos.join(u',') + u")"_s;
}

FiltroDemonstracao TfrmRelDemoResult::Filtro() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), user.userCode);
    FiltroDemonstracao f;
    f.codEmp = db::currentCompany();
    // The code is read from the text before the hyphen, so "000-TODAS" becomes 0, the choice of
    // all branches.
    f.codFil = cbbFilial->currentText().section(u'-', 0, 0).toInt();
    f.de = wwdtpIni->date();
    f.ate = wwdtpFim->date();
    f.tipoData = wwrdgTipoData->checkedId();
    f.visualizacao = wwrdgVisualizacao->checkedId();
    f.apenasComGrupo = ckbContasComGrupos->isChecked();
    f.custoMedio = chkCusto->isChecked();
    // "(000)" holds every code: no list.
    f.centros = db::parseListParameter(listaTexto(cxckhbxCentroCusto), db::ListKind::Integers)
                    .codes();
    f.supervisores =
        db::parseListParameter(listaTexto(cxckhbxSupervisorVendas), db::ListKind::Integers)
            .codes();
    f.habVisSup = escopo.habVisSuper;
    f.codUser = user.userCode;
    return f;
}

// Returns true once the preview has been shown, and false after a refusal, an empty chart of
// accounts or a job that did not complete. The checks run from the cheapest to those that query
// the database.
bool TfrmRelDemoResult::BitBtn1Click()
{
    const auto recusa = [](const QString &mensagem, QWidget *foco) {
        MensagemSistema(mensagem, u"I"_s);
        foco->setFocus();
        return false;
    };
    // Compares whole months: 20 March to 5 March of one year becomes 1 March on both sides and
    // passes, although the days alone would be in the wrong order.
    const QDate de(wwdtpIni->date().year(), wwdtpIni->date().month(), 1);
    const QDate ate(wwdtpFim->date().year(), wwdtpFim->date().month(), 1);
    if (de > ate)
        return recusa(u"A data inicial não pode ser maior que a final!"_s, wwdtpIni);
    if (listaTexto(cxckhbxSupervisorVendas).isEmpty())
        return recusa(u"Por favor, informe ao menos um supervisor de vendas."_s,
                      cxckhbxSupervisorVendas);
    if (listaTexto(cxckhbxCentroCusto).isEmpty())
        return recusa(u"Por favor, informe ao menos um centro de custo."_s, cxckhbxCentroCusto);
    if (const QString r = RecusaPeriodoDemonstracao(de, ate); !r.isEmpty())
        return recusa(r, wwdtpIni);
    // The filter is copied before the job starts, so calculation and heading query work with the
    // same company.
    const FiltroDemonstracao f = Filtro();
    if (LinhasDemonstracao(db_, f.codEmp, f.visualizacao, f.apenasComGrupo).isEmpty()) {
        MensagemSistema(u"Não exitem contas cadastradas para esta Empresa"_s, u"I"_s);
        return false;
    }
    stbCtDesp->showMessage(u"Aguarde pesquisando ..."_s);
    Demonstracao d;
    // The work uses the connection handed to it, not db_. It captures d and f by reference, so
    // both must stay alive until the job has ended.
    const jobs::JobOutcome fim = jobs::runJob(
        {.titulo = Caption(),
         .trabalho = [&](db::Database &db, jobs::JobControl &c) { d = CalculaDemonstracao(db, f, &c); },
         .banco = &db_});
    // A job that stopped without failing, such as a cancelled one, ends here without an error
    // message. In both cases demonstracao_ keeps the result of the last completed run.
    if (!fim.concluido()) {
        if (fim.falhou())
            MensagemSistema(u"Erro ao realizar pesquisa referente as despesas! Msg.Original: "_s +
                                fim.mensagem,
                            u"E"_s);
        return false;
    }
    stbCtDesp->clearMessage();
    demonstracao_ = d;
    CabecalhoDemonstracao c;
    c.empresa = db_.scalar(u"SELECT RAZAO_SOCIAL FROM TEMPRESA WHERE COD_EMP = ?"_s, {f.codEmp})
                    .toString()
                    .trimmed();
    c.tipoData = wwrdgTipoData->checkedButton()->text();
    c.centros = listaTexto(cxckhbxCentroCusto);
    c.supervisores = listaTexto(cxckhbxSupervisorVendas);
    c.emitidoEm = QDateTime::currentDateTime();
    // The second option, "Reduzida", has id 1 and gives size 5; "Normal" gives 7.
    c.tamanhoFonte = wwrdgFonteColDesc->checkedId() == 1 ? 5 : 7;
    report::ShowPreview(RelatorioDemonstracao(d, c), Caption(), this);
    return true;
}

} // namespace tarvo::treasury
