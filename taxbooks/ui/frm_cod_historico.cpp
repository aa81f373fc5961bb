#include "taxbooks/ui/frm_cod_historico.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {
const QString kSql = u"SELECT * FROM INT_FOLHAMATIC_COD_HIST WHERE COD_EMP = ?"_s;

QValidator *soDigitos(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), parent);
}
} // namespace

TfrmCodHistorico::TfrmCodHistorico(QWidget *parent)
    : TfrmCodHistorico(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCodHistorico::TfrmCodHistorico(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCodHist(db)
{
    setObjectName(u"TfrmCodHistorico"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    setRoutine(u"Parceiros Fiscais"_s, 2, 2);
    edtUniqueTable->setText(u"INT_FOLHAMATIC_COD_HIST"_s);
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbPorSemelhanca->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2})
        connect(opcao, &QRadioButton::clicked, this, [this] { opcaoMudou(); });
    // Only the company's codes: another company's are not this one's to see.
    adodtsCodHist.setSql(kSql + u" ORDER BY COD_HIST"_s);
    adodtsCodHist.setParams({db::currentCompany()});
    adodtsCodHist.setUpdateTable(u"INT_FOLHAMATIC_COD_HIST"_s);
    setDataset(&adodtsCodHist);
    model()->setColumns({{u"COD_HIST"_s, u"Cód.Histórico"_s}, {u"DESCRICAO"_s, u"Descrição"_s}});

    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    wwdbeditCodHist = new QLineEdit(tbsDetalhe);
    wwdbeditCodHist->setObjectName(u"wwdbeditCodHist"_s);
    wwdbeditCodHist->setValidator(soDigitos(wwdbeditCodHist));
    wwdbeditCodHist->setMaximumWidth(90);
    cbbTipoDocumento = new QComboBox(tbsDetalhe);
    cbbTipoDocumento->setObjectName(u"cbbTipoDocumento"_s);
    cbbTipoDocumento->setMinimumWidth(280);
    form->addRow(u"Código do Histórico"_s, wwdbeditCodHist);
    form->addRow(u"Tipo de Documento"_s, cbbTipoDocumento);
    layout->addLayout(form);
    auto *nota = new QLabel(u"Para cadastrar um código de histórico, é necessário que o tipo\n"
                            "de documento destaque informação contábil."_s,
                            tbsDetalhe);
    nota->setObjectName(u"lblNota"_s);
    layout->addWidget(nota);
    lblCadastrarTipo =
        new QLabel(u"<a href=\"#\">Cadastrar novo tipo de documento</a>"_s, tbsDetalhe);
    lblCadastrarTipo->setObjectName(u"lblCadastrarTipo"_s);
    connect(lblCadastrarTipo, &QLabel::linkActivated, this,
            [this] { ui::guarded([this] { TipoDocClick(); }); });
    layout->addWidget(lblCadastrarTipo);
    layout->addStretch(1);
    binder_ = new ui::DatasetEditorBinder(adodtsCodHist, this);
    binder_->bindNumber(wwdbeditCodHist, u"COD_HIST"_s, 0);
    binder_->bindCombo(cbbTipoDocumento, u"DESCRICAO"_s);

    rebindAction(actNovo, &TfrmCodHistorico::actNovoExecute);
    rebindAction(actAlterar, &TfrmCodHistorico::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCodHistorico::actSalvarExecute);
}

TfrmCodHistorico::~TfrmCodHistorico()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmCodHistorico::Caption()
{
    return u":: Cadastro do histórico padrão (Folhamatic)::"_s;
}

void TfrmCodHistorico::opcaoMudou()
{
    const bool codigo = rdbOpc1->isChecked();
    edtTxtPesquisa->setValidator(codigo ? soDigitos(edtTxtPesquisa) : nullptr);
    ckbPorSemelhanca->setChecked(!codigo);
    edtTxtPesquisa->clear();
}

void TfrmCodHistorico::FormShow()
{
    if (!adodtsCodHist.Active())
        adodtsCodHist.Open();
    TfrmTempManut::FormShow();
    ReabreTiposDocumento();
    binder_->load();
}

void TfrmCodHistorico::ReabreTiposDocumento()
{
    const QVariant atual = cbbTipoDocumento->currentData();
    cbbTipoDocumento->clear();
    QSqlQuery q = adodtsCodHist.database()->exec(
        u"SELECT COD_TIP, DESCRICAO FROM CR_TIPODOCTO WHERE COD_EMP = ?"
        " AND DESTACA_INTEGRACAO_CONT = 'S' ORDER BY COD_TIP"_s,
        {db::currentCompany()});
    while (q.next())
        cbbTipoDocumento->addItem(q.value(0).toString().trimmed() + u" - "_s +
                                      q.value(1).toString().trimmed(),
                                  q.value(0).toString().trimmed());
    cbbTipoDocumento->setCurrentIndex(cbbTipoDocumento->findData(atual));
}

void TfrmCodHistorico::Pesquisar()
{
    // The company's codes by the search line; the typed text is a value, never the query's.
    QString sql = kSql;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!ckbTodosRegistros->isChecked() && !texto.isEmpty()) {
        if (rdbOpc1->isChecked()) {
            sql += u" AND COD_HIST = ?"_s;
            params << texto.toLongLong();
        } else if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND DESCRICAO = ?"_s;
            params << texto.toUpper();
        }
    }
    try {
        adodtsCodHist.Close();
        adodtsCodHist.setSql(sql + u" ORDER BY COD_HIST"_s);
        adodtsCodHist.setParams(params);
        adodtsCodHist.Open();
        binder_->load();
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Não foi possível realizar a pesquisa. Msg. original: "_s + errorMessage(e), u"E"_s);
    }
}

void TfrmCodHistorico::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsCodHist.State() != db::DatasetState::Insert)
        return;
    adodtsCodHist.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    ReabreTiposDocumento();
    binder_->load();
    wwdbeditCodHist->setFocus();
}

void TfrmCodHistorico::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    ReabreTiposDocumento();
    binder_->load();
}

void TfrmCodHistorico::actSalvarExecute()
{
    const db::DatasetState estado = adodtsCodHist.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    if (wwdbeditCodHist->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Código do Histórico!"_s, u"I"_s);
        wwdbeditCodHist->setFocus();
        return;
    }
    if (cbbTipoDocumento->currentIndex() < 0) {
        MensagemSistema(u"Informe o Tipo de Documento!"_s, u"I"_s);
        cbbTipoDocumento->setFocus();
        return;
    }
    // The code is the company's key: a second row of it would stop at the database.
    const bool repetido =
        estado == db::DatasetState::Insert &&
        !adodtsCodHist.database()
             ->scalar(u"SELECT COD_HIST FROM INT_FOLHAMATIC_COD_HIST WHERE COD_EMP = ?"
                      " AND COD_HIST = ?"_s,
                      {db::currentCompany(), wwdbeditCodHist->text().trimmed().toLongLong()})
             .isNull();
    if (repetido) {
        MensagemSistema(u"Código do Histórico já Cadastrado!"_s, u"I"_s);
        wwdbeditCodHist->setFocus();
        return;
    }
    // What the editors show is what is saved, however the choice was made; both read before
    // either field is set, as a field's change shows the record again.
    const qlonglong codigo = wwdbeditCodHist->text().trimmed().toLongLong();
    const QString tipo = cbbTipoDocumento->currentData().toString();
    adodtsCodHist.FieldByName(u"COD_HIST"_s).SetValue(codigo);
    adodtsCodHist.FieldByName(u"DESCRICAO"_s).SetAsString(tipo);
    TfrmTempManut::actSalvarExecute();
}

void TfrmCodHistorico::TipoDocClick()
{
    const db::DatasetState estado = adodtsCodHist.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.centralizada = true;
    ui::windowOpener().open(u"TfrmTipoDoctos"_s, modo);
}

} // namespace tarvo::taxbooks
