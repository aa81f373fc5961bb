#include "treasury/ui/frm_alineas.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "treasury/alineas.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

const QString kSelect = u"SELECT COD_ALINEA, DESCRICAO FROM TS_ALINEAS WHERE 1 = 1"_s;

QRegularExpressionValidator *digitos(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), parent);
}

} // namespace

TfrmAlineas::TfrmAlineas(QWidget *parent)
    : TfrmAlineas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAlineas::TfrmAlineas(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsAlineas(db)
{
    setObjectName(u"frmAlineas"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Tesouraria"_s, 1, 3);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    // While "Código" is chosen the search takes digits only.
    connect(rdbOpc1, &QRadioButton::toggled, this, [this](bool codigo) {
        edtTxtPesquisa->setValidator(codigo ? digitos(edtTxtPesquisa) : nullptr);
        if (codigo)
            edtTxtPesquisa->clear();
    });
    adodtsAlineas.setSql(kSelect + u" ORDER BY DESCRICAO"_s);
    setDataset(&adodtsAlineas);
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ckbSYSFechaDataSet->setChecked(true);
    model()->setColumns({{u"COD_ALINEA"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});
    binder_ = new ui::DatasetEditorBinder(adodtsAlineas, this);
    montaDetalhe();
    rebindAction(actNovo, &TfrmAlineas::actNovoExecute);
    rebindAction(actAlterar, &TfrmAlineas::actAlterarExecute);
    rebindAction(actSalvar, &TfrmAlineas::actSalvarExecute);
    rebindAction(actExcluir, &TfrmAlineas::actExcluirExecute);
}

TfrmAlineas::~TfrmAlineas()
{
    setDataset(nullptr);
}

QString TfrmAlineas::Caption()
{
    return u":: Alineas ::"_s;
}

void TfrmAlineas::montaDetalhe()
{
    auto *form = new QFormLayout(tbsDetalhe);
    dbeCod = new QLineEdit(tbsDetalhe);
    dbeCod->setObjectName(u"dbeCod"_s);
    dbeCod->setMaxLength(9);
    dbeCod->setMaximumWidth(120);
    dbeCod->setValidator(digitos(dbeCod));
    dbeCod->installEventFilter(this);
    dbemmoDescricao = new QPlainTextEdit(tbsDetalhe);
    dbemmoDescricao->setObjectName(u"dbemmoDescricao"_s);
    dbemmoDescricao->setMinimumWidth(420);
    dbemmoDescricao->setMaximumHeight(120);
    form->addRow(u"Código"_s, dbeCod);
    form->addRow(u"Descrição"_s, dbemmoDescricao);
    binder_->bindNumber(dbeCod, u"COD_ALINEA"_s, 0);
    binder_->bindMemo(dbemmoDescricao, u"DESCRICAO"_s);
}

bool TfrmAlineas::eventFilter(QObject *watched, QEvent *event)
{
    // The code takes digits, Enter and Esc only: Backspace is refused as well.
    if (watched == dbeCod && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace)
        return true;
    return ui::TfrmTempManut::eventFilter(watched, event);
}

QWidget *TfrmAlineas::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_ALINEA"_s)
        return dbeCod;
    if (fieldName == u"DESCRICAO"_s)
        return dbemmoDescricao;
    return nullptr;
}

void TfrmAlineas::FormShow()
{
    ui::TfrmTempManut::FormShow();
    PesquisaAlineas(true);
}

void TfrmAlineas::PesquisaAlineas(bool todos)
{
    QString sql = kSelect;
    QVariantList params;
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool codigo = rdbOpc1->isChecked();
    if (!todos && !texto.isEmpty()) {
        const QString coluna = codigo ? u"CAST(COD_ALINEA AS VARCHAR(20))"_s : u"DESCRICAO"_s;
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND "_s + coluna + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << texto;
        }
    }
    adodtsAlineas.Close();
    adodtsAlineas.setSql(sql + (codigo ? u" ORDER BY COD_ALINEA"_s : u" ORDER BY DESCRICAO"_s));
    adodtsAlineas.setParams(params);
    adodtsAlineas.Open();
    binder_->load();
}

void TfrmAlineas::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (adodtsAlineas.State() != db::DatasetState::Insert)
        return;
    dbeCod->setEnabled(true);
    dbeCod->setReadOnly(false);
    dbeCod->setFocus();
}

void TfrmAlineas::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (adodtsAlineas.State() != db::DatasetState::Edit)
        return;
    // A code never changes once saved.
    dbeCod->setReadOnly(true);
    dbeCod->setEnabled(false);
    dbemmoDescricao->setFocus();
}

void TfrmAlineas::actSalvarExecute()
{
    const db::DatasetState s = adodtsAlineas.State();
    if (s != db::DatasetState::Insert && s != db::DatasetState::Edit)
        return;
    const bool nova = s == db::DatasetState::Insert;
    Alinea a;
    a.codAlinea = nova ? dbeCod->text().trimmed().toInt()
                       : adodtsAlineas.FieldByName(u"COD_ALINEA"_s).AsInteger();
    a.descricao = dbemmoDescricao->toPlainText();
    if (a.codAlinea <= 0) {
        MensagemSistema(u"Insira um código válido!"_s, u"I"_s);
        dbeCod->setFocus();
        return;
    }
    db::Database &db = *adodtsAlineas.database();
    try {
        app::exigeDireito(db, db::currentCompany(), usuarioAtual(), sistema(), menu(), item(),
                          nova ? app::Direito::Incluir : app::Direito::Alterar);
        GravaAlinea(db, a, nova);
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"I"_s);
        dbeCod->setFocus();
        return;
    }
    voltaLista(a.codAlinea);
    setStatus(u"Gravado"_s);
}

void TfrmAlineas::actExcluirExecute()
{
    db::Dataset &d = adodtsAlineas;
    if (!browseMode() || !d.Active() || d.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        app::exigeDireito(*d.database(), db::currentCompany(), usuarioAtual(), sistema(),
                          menu(), item(), app::Direito::Excluir);
        ExcluiAlinea(*d.database(), d.FieldByName(u"COD_ALINEA"_s).AsInteger());
    } catch (const Error &err) {
        MensagemSistema(err.message(), u"E"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

void TfrmAlineas::voltaLista(int codAlinea)
{
    if (adodtsAlineas.State() != db::DatasetState::Browse)
        adodtsAlineas.Cancel();
    PesquisaAlineas(true);
    if (codAlinea != 0)
        adodtsAlineas.Locate(u"COD_ALINEA"_s, QVariantList{codAlinea});
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    binder_->load();
}

} // namespace tarvo::treasury
