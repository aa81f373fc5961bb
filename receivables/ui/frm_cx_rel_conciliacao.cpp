/*
 * Prints a bearer's reconciled or pending entries for a period, after a password check where the
 * bearer has one. Choosing a branch reloads the bearers, and any change of bearer withdraws an
 * earlier password confirmation. Printing starts in actImprimirExecute, which validates the
 * filters and either goes straight to imprime or opens the password panel and stops. In the second
 * case btnOkSenhaClick checks the password and carries on to imprime.
 */
#include "receivables/ui/frm_cx_rel_conciliacao.h"

#include "framework/app/release_password_check.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/conciliacao.h"
#include "treasury/extrato_caixa.h"
#include "receivables/formas_pgto.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

// One checker serves every window of this class and keeps its state between them. The reference
// gives callers the very object that btnOkSenhaClick uses.
app::ReleasePasswordCheck &TfrmCXRelConciliacao::verificacaoSenha()
{
    static app::ReleasePasswordCheck check;
    return check;
}

TfrmCXRelConciliacao::TfrmCXRelConciliacao(QWidget *parent)
    : TfrmCXRelConciliacao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCXRelConciliacao::TfrmCXRelConciliacao(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmCXRelConciliacao"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new, and a plain pointer
    // to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The period fields inherited from the base form are hidden because this form reads its period
    // from dtpIni and dtpFim.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbPortador = new QComboBox(body());
    cbbPortador->setObjectName(u"cbbPortador"_s);
    dtpIni = CriaEditData(body(), u"dtpIni"_s);
    dtpFim = CriaEditData(body(), u"dtpFim"_s);
    form->addRow(u"Filial: "_s, cbbFilial);
    form->addRow(u"Portador:"_s, cbbPortador);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpIni);
    periodo->addWidget(new QLabel(u"a"_s, body()));
    periodo->addWidget(dtpFim);
    form->addRow(u"Período"_s, periodo);
    auto *relatorios = new QGroupBox(u"Relatórios"_s, body());
    relatorios->setObjectName(u"rdgRelatorios"_s);
    auto *rl = new QVBoxLayout(relatorios);
    rdbNaoConciliados = new QRadioButton(u"Lançamentos não Conciliados"_s, relatorios);
    rdbNaoConciliados->setObjectName(u"rdbNaoConciliados"_s);
    rdbNaoConciliados->setChecked(true);
    rdbConciliados = new QRadioButton(u"Lançamentos Conciliados por Usuário"_s, relatorios);
    rdbConciliados->setObjectName(u"rdbConciliados"_s);
    rl->addWidget(rdbNaoConciliados);
    rl->addWidget(rdbConciliados);
    form->addRow(relatorios);
    pnlSenha = new QWidget(body());
    pnlSenha->setObjectName(u"pnlSenha"_s);
    auto *sl = new QHBoxLayout(pnlSenha);
    edtSenha = new QLineEdit(pnlSenha);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    auto *ok = new QPushButton(u"OK"_s, pnlSenha);
    ok->setObjectName(u"btnOkSenha"_s);
    sl->addWidget(new QLabel(u"Senha:"_s, pnlSenha));
    sl->addWidget(edtSenha);
    sl->addWidget(ok);
    form->addRow(pnlSenha);
    pnlSenha->hide();
    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkSenhaClick(); }); });
    // Enter in the password field takes the same route as the OK button.
    connect(edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnOkSenhaClick(); }); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { CarregaPortadores(); }); });
    // A confirmed password is valid only for the bearer it was typed for. Reloading the list also
    // changes the index, so a change of branch ends the confirmation too.
    connect(cbbPortador, &QComboBox::currentIndexChanged, this, [this] { senhaConferida_ = false; });
}

QString TfrmCXRelConciliacao::Caption()
{
    return u":: Conciliações ::"_s;
}

void TfrmCXRelConciliacao::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(u"UF_frmCXRelConciliacao"_s);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; running FormShow then would throw away the filters the user has chosen.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void TfrmCXRelConciliacao::FormShow()
{
    {
        // Filling the combo moves its current index, and each move would run CarregaPortadores.
        // The signals stay blocked until the end of this block, and the call after it loads the
        // bearers once.
        const QSignalBlocker block(cbbFilial);
        PreencheComboFiliais(db_, EscopoUsuario(db_), false, cbbFilial);
        // The empty item: every branch's bearers.
        cbbFilial->insertItem(0, QString(), QVariant());
        cbbFilial->setCurrentIndex(0);
    }
    CarregaPortadores();
    // The default period is today by the database server, so the workstation's clock has no part
    // in it.
    const QDate hoje = db::DataServidor(db_).date();
    dtpIni->setDate(hoje);
    dtpFim->setDate(hoje);
}

void TfrmCXRelConciliacao::CarregaPortadores()
{
    const QVariant filial = cbbFilial->currentData();
    // DISTINCT works on the pair of code and description: a bearer repeated in several branches
    // appears once only where both agree.
    QString sql = u"SELECT DISTINCT COD_PORT, DESCRICAO FROM CX_PORTADOR WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    // No branch: every bearer of the company.
    if (filial.isValid() && !filial.isNull() && filial.toInt() != 0) {
        // The clause and its value are added together, so the question marks and the parameters
        // stay equal in number and order.
        sql += u" AND COD_FIL = ?"_s;
        params << filial.toInt();
    }
    sql += u" ORDER BY DESCRICAO"_s;
    // This sets the index to -1. If the query finds no bearer it stays there, which is the case
    // both print routes reject with "Selecione o portador".
    cbbPortador->clear();
    QSqlQuery q = db_.exec(sql, params);
    // The description is shown and the code travels as item data, which the password check and the
    // report filter read back. The first item added becomes the current one.
    while (q.next())
        cbbPortador->addItem(q.value(1).toString(), q.value(0));
}

bool TfrmCXRelConciliacao::actImprimirExecute()
{
    // Equal dates pass, giving a period of one day.
    if (dtpIni->date() > dtpFim->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a final!"_s, u"I"_s);
        dtpFim->setFocus();
        return false;
    }
    if (cbbPortador->currentIndex() < 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return false;
    }
    // The bearer's password is looked up only while none is confirmed. When one is needed this
    // call ends with false and nothing is printed; btnOkSenhaClick resumes the printing.
    if (!senhaConferida_ &&
        PortadorTemSenha(db_, db::currentCompany(), cbbPortador->currentData().toInt())) {
        pnlSenha->show();
        edtSenha->clear();
        edtSenha->setFocus();
        return false;
    }
    return imprime();
}

bool TfrmCXRelConciliacao::btnOkSenhaClick()
{
    // Tested again because the branch can be changed while the panel is open, which may leave the
    // bearer list empty.
    if (cbbPortador->currentIndex() < 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return false;
    }
    // The outcome is kept, so printing the same bearer again does not ask a second time. After a
    // wrong password it is false, and the next print attempt opens the panel again.
    senhaConferida_ = SenhaPortadorConfere(db_, verificacaoSenha(), db::currentCompany(),
                                           cbbPortador->currentData().toInt(), edtSenha->text());
    pnlSenha->hide();
    edtSenha->clear();
    return senhaConferida_ && imprime();
}

bool TfrmCXRelConciliacao::imprime()
{
    stbPainel0->setText(u"Aguarde, pesquisando..."_s);
    // The qualified name runs the base form's step. An unqualified call would reach the override
    // here, which leads back to imprime.
    TfrmTempRel::actImprimirExecute();
    try {
        const bool porUsuario = rdbConciliados->isChecked();
        const QVariant filial = cbbFilial->currentData();
        // The empty branch item holds a null value and goes out as 0, which CarregaPortadores
        // likewise treats as no branch chosen.
        const treasury::SP_ERP_CONSCXCONCPEND_Args filtro{.PCOD_EMP = db::currentCompany(),
                                                .PCOD_FIL = filial.isNull() ? 0 : filial.toInt(),
                                                .PCOD_PORT = cbbPortador->currentData().toInt(),
                                                .PDT_INI = dtpIni->date(),
                                                .PDT_FIM = dtpFim->date()};
        // Both procedures take the same filter; the radio button decides only which of them runs,
        // and cab.porUsuario tells the layout which rows it received.
        const db::RowSet rows = porUsuario ? treasury::SP_ERP_CONSCXCONCUSU(db_, filtro)
                                           : treasury::SP_ERP_CONSCXCONCPEND(db_, filtro);
        CabecalhoConciliacao cab;
        cab.filial = cbbFilial->currentText();
        // Code and description are joined for the heading: bearer 12 named "CAIXA" prints as "12 -
        // CAIXA".
        cab.portador = cbbPortador->currentData().toString() + u" - "_s +
                       cbbPortador->currentText();
        cab.periodo = dtpIni->date().toString(u"dd/MM/yyyy"_s) + u" a "_s +
                      dtpFim->date().toString(u"dd/MM/yyyy"_s);
        cab.porUsuario = porUsuario;
        cab.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(ImprimeConciliacao(rows, cab), Caption(), this);
        stbPainel0->clear();
        return true;
    } catch (const std::exception &e) {
        // Failures of the queries and of the preview both end here, so the waiting text is
        // replaced and the caller gets false instead of an exception.
        stbPainel0->setText(u"Erro!"_s);
        MensagemSistema(u"Erro ao imprimir relatório! Msg.Original: "_s + db::originalMessage(e),
                        u"E"_s);
        return false;
    }
}

} // namespace tarvo::receivables
