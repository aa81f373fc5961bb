#include "invoicing/ui/frm_leis_fiscais.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/leis_fiscais_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmLeisFiscais::TfrmLeisFiscais(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsLeis(&db)
{
    setObjectName(u"frmLeisFiscais"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Nº Decreto/Lei"_s);
    rdbOpc2->setText(u"Observações"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsLeis.setSql(u"SELECT * FROM NF_LEIS_FISCAIS WHERE COD_EMP = ? ORDER BY COD_LEI"_s);
    adodtsLeis.setParams({db::currentCompany()});
    setDataset(&adodtsLeis);
    model()->setColumns({{u"COD_LEI"_s, u"Código"_s},
                         {u"COD_DIV"_s, u"Filial"_s},
                         {u"DECRETO"_s, u"Nº Decreto/Lei"_s},
                         {u"ATIVO"_s, u"Ativo"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmLeisFiscais::actNovoExecute);
    rebindAction(actSalvar, &TfrmLeisFiscais::actSalvarExecute);
    rebindAction(actExcluir, &TfrmLeisFiscais::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaLeis(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmLeisFiscais::~TfrmLeisFiscais()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmLeisFiscais::Caption()
{
    return u":: Leis Fiscais ::"_s;
}

void TfrmLeisFiscais::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    edtCodigo = new QLineEdit(tbsDetalhe);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    wwdbcbbDecreto = new QComboBox(tbsDetalhe);
    wwdbcbbDecreto->setObjectName(u"wwdbcbbDecreto"_s);
    wwdbcbbDecreto->setEditable(true);
    wwdbcbbDecreto->addItem(u"46.728"_s);
    wwdbcbbDecreto->setCurrentIndex(-1);
    mmObservacao = new QPlainTextEdit(tbsDetalhe);
    mmObservacao->setObjectName(u"mmObservacao"_s);
    chkAtivo = new QCheckBox(u"Ativo"_s, tbsDetalhe);
    chkAtivo->setObjectName(u"chkAtivo"_s);
    campos->addRow(u"Código"_s, edtCodigo);
    campos->addRow(u"Filial"_s, dblckFilial);
    campos->addRow(u"Nº Decreto/Lei"_s, wwdbcbbDecreto);
    campos->addRow(u"Observações"_s, mmObservacao);
    campos->addRow(QString(), chkAtivo);
    layout->addLayout(campos);
    layout->addStretch(1);

    QSqlQuery filiais = adodtsLeis.database()->exec(
        u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
        {db::currentCompany()});
    while (filiais.next())
        dblckFilial->addItem(u"00"_s + filiais.value(0).toString() + u'-' +
                                 filiais.value(1).toString().trimmed(),
                             filiais.value(0).toInt());

    binder_ = new ui::DatasetEditorBinder(adodtsLeis, this);
    binder_->bindDisplay(edtCodigo, u"COD_LEI"_s);
    binder_->bindCombo(dblckFilial, u"COD_DIV"_s);
    binder_->bindMemo(mmObservacao, u"OBSERVACAO"_s);
    binder_->bindCheck(chkAtivo, u"ATIVO"_s);
    // Any decree may be typed: the combo's text is the decree.
    binder_->bindText(wwdbcbbDecreto->lineEdit(), u"DECRETO"_s);
}

void TfrmLeisFiscais::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 17);
    TfrmTempManut::FormShow();
    PesquisaLeis(false);
}

void TfrmLeisFiscais::PesquisaLeis(bool todos)
{
    QString sql = u"SELECT * FROM NF_LEIS_FISCAIS WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    const QString coluna = rdbOpc1->isChecked() ? u"DECRETO"_s : u"OBSERVACAO"_s;
    if (!todos && !texto.isEmpty()) {
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << texto;
        }
    }
    sql += todos ? u" ORDER BY COD_LEI"_s : u" ORDER BY "_s + coluna;
    adodtsLeis.Close();
    adodtsLeis.setSql(sql);
    adodtsLeis.setParams(params);
    adodtsLeis.Open();
    binder_->load();
}

QVariantMap TfrmLeisFiscais::linhaAtual() const
{
    QVariantMap l;
    for (const QString &c : TabelaLeisFiscais().colunas)
        if (const db::Field *f = adodtsLeis.FindField(c))
            l.insert(c, f->Value());
    l[u"DECRETO"_s] = wwdbcbbDecreto->currentText().trimmed();
    return l;
}

void TfrmLeisFiscais::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsLeis.State() != db::DatasetState::Insert)
        return;
    adodtsLeis.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsLeis.FieldByName(u"COD_DIV"_s).SetValue(dblckFilial->currentData());
    adodtsLeis.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    binder_->load();
}

void TfrmLeisFiscais::voltaLista(int codigo)
{
    if (adodtsLeis.State() != db::DatasetState::Browse)
        adodtsLeis.Cancel();
    PesquisaLeis(ckbTodosRegistros->isChecked());
    if (codigo > 0)
        adodtsLeis.Locate(u"COD_LEI"_s, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmLeisFiscais::actSalvarExecute()
{
    const db::DatasetState estado = adodtsLeis.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QVariantMap linha = linhaAtual();
    db::Database &db = *adodtsLeis.database();
    const RecusaRegistro recusa = ValidaLeiFiscal(db, db::currentCompany(), linha);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        (recusa.campo == u"COD_DIV"_s ? static_cast<QWidget *>(dblckFilial) : wwdbcbbDecreto)
            ->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    int codigo = 0;
    try {
        codigo = GravaLeiFiscal(db, db::currentCompany(), linha, user.name);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    voltaLista(codigo);
    setStatus(u"Gravado"_s);
}

void TfrmLeisFiscais::actExcluirExecute()
{
    if (!browseMode() || !adodtsLeis.Active() || adodtsLeis.IsEmpty())
        return;
    const int codigo = adodtsLeis.FieldByName(u"COD_LEI"_s).Value().toInt();
    db::Database &db = *adodtsLeis.database();
    if (const QString recusa = RecusaExclusaoLeiFiscal(db, db::currentCompany(), codigo);
        !recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ExcluiLeiFiscal(db, db::currentCompany(), codigo, user.name);
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
