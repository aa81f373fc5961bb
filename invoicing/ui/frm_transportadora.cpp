#include "invoicing/ui/frm_transportadora.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/transp_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmTransportadora::TfrmTransportadora(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsTransp(&db)
{
    setObjectName(u"frmTransportadora"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Razão Social"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsTransp.setSql(u"SELECT * FROM NF_TRANSP WHERE COD_EMP = ? ORDER BY RAZAO_SOCIAL"_s);
    adodtsTransp.setParams({db::currentCompany()});
    setDataset(&adodtsTransp);
    model()->setColumns({{u"COD_TRANSP"_s, u"Código"_s},
                         {u"RAZAO_SOCIAL"_s, u"Razão Social"_s},
                         {u"CNPJ"_s, u"CNPJ"_s},
                         {u"PLACA"_s, u"Placa"_s},
                         {u"UF_PLACA"_s, u"UF da Placa"_s}});
    montaDetalhe();
    connect(rdbOpc1, &QRadioButton::toggled, this,
            [this](bool codigo) { ckbPorSemelhanca->setChecked(!codigo); });
    rebindAction(actNovo, &TfrmTransportadora::actNovoExecute);
    rebindAction(actAlterar, &TfrmTransportadora::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTransportadora::actSalvarExecute);
    rebindAction(actExcluir, &TfrmTransportadora::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaTransportadoras(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmTransportadora::~TfrmTransportadora()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmTransportadora::Caption()
{
    return u":: Transportadoras ::"_s;
}

void TfrmTransportadora::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    const auto edit = [this](const char *name, int length) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        return e;
    };
    edtCodigo = edit("edtCodigo", 10);
    edtRazaoSocial = edit("edtRazaoSocial", 40);
    edtEndereco = edit("edtEndereco", 40);
    edtNumero = edit("edtNumero", 6);
    edtBairro = edit("edtBairro", 30);
    edtUF = edit("edtUF", 2);
    edtCEP = edit("edtCEP", 12);
    edtTelefone = edit("edtTelefone", 20);
    edtCNPJ = edit("edtCNPJ", 18);
    edtIE = edit("edtIE", 15);
    edtPlaca = edit("edtPlaca", 10);
    edtRNTC = edit("edtRNTC", 20);
    dblckCidade = new QComboBox(tbsDetalhe);
    dblckCidade->setObjectName(u"dblckCidade"_s);
    dblckUFPlaca = new QComboBox(tbsDetalhe);
    dblckUFPlaca->setObjectName(u"dblckUFPlaca"_s);
    btnPesqCEP = new QPushButton(u"Pesquisar endereço por CEP"_s, tbsDetalhe);
    btnPesqCEP->setObjectName(u"btnPesqCEP"_s);

    const auto linha = [&](int row, const QString &a, QWidget *wa, const QString &b, QWidget *wb) {
        grade->addWidget(new QLabel(a, tbsDetalhe), row, 0);
        grade->addWidget(wa, row, 1);
        if (wb) {
            grade->addWidget(new QLabel(b, tbsDetalhe), row, 2);
            grade->addWidget(wb, row, 3);
        }
    };
    linha(0, u"Código"_s, edtCodigo, u"Razão Social"_s, edtRazaoSocial);
    linha(1, u"Endereço"_s, edtEndereco, u"Número"_s, edtNumero);
    linha(2, u"Bairro"_s, edtBairro, u"CEP"_s, edtCEP);
    linha(3, u"Cidade"_s, dblckCidade, u"UF"_s, edtUF);
    linha(4, u"Fone"_s, edtTelefone, u"C.N.P.J./C.P.F."_s, edtCNPJ);
    linha(5, u"I.E."_s, edtIE, u"RNTC"_s, edtRNTC);
    linha(6, u"Placa Padrão"_s, edtPlaca, u"UF Placa"_s, dblckUFPlaca);
    grade->addWidget(btnPesqCEP, 7, 3);
    layout->addLayout(grade);
    layout->addStretch(1);

    db::Database &db = *adodtsTransp.database();
    dblckCidade->addItem(QString(), QString());
    QSqlQuery cidades = db.exec(u"SELECT DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ?"
                                " ORDER BY DESCRICAO"_s,
                                {db::currentCompany()});
    while (cidades.next())
        dblckCidade->addItem(cidades.value(0).toString().trimmed(),
                             cidades.value(0).toString().trimmed());
    dblckUFPlaca->addItem(QString(), QString());
    QSqlQuery estados = db.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (estados.next())
        dblckUFPlaca->addItem(estados.value(0).toString(), estados.value(0).toString());

    binder_ = new ui::DatasetEditorBinder(adodtsTransp, this);
    binder_->bindDisplay(edtCodigo, u"COD_TRANSP"_s);
    binder_->bindText(edtRazaoSocial, u"RAZAO_SOCIAL"_s, true);
    binder_->bindText(edtEndereco, u"ENDERECO"_s, true);
    binder_->bindText(edtNumero, u"NUMERO"_s, true);
    binder_->bindText(edtBairro, u"BAIRRO"_s, true);
    binder_->bindCombo(dblckCidade, u"CIDADE"_s);
    binder_->bindDisplay(edtUF, u"UF"_s);
    binder_->bindText(edtCEP, u"CEP"_s);
    binder_->bindText(edtTelefone, u"TELEFONE"_s);
    binder_->bindText(edtCNPJ, u"CNPJ"_s);
    binder_->bindText(edtIE, u"IE"_s, true);
    binder_->bindText(edtPlaca, u"PLACA"_s, true);
    binder_->bindCombo(dblckUFPlaca, u"UF_PLACA"_s);
    binder_->bindText(edtRNTC, u"RNTC"_s, true);

    // A chosen city gives the carrier its state.
    connect(dblckCidade, &QComboBox::activated, this, [this] {
        if (!editando())
            return;
        const QVariant uf = adodtsTransp.database()->scalar(
            u"SELECT UF FROM TCIDADES WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
            {db::currentCompany(), dblckCidade->currentData().toString()});
        adodtsTransp.FieldByName(u"UF"_s).SetValue(uf.toString());
        binder_->load();
    });
    connect(edtCNPJ, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCNPJExit(); }); });
    connect(edtCEP, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            if (!editando() || btnPesqCEP->isHidden())
                return;
            if (adodtsTransp.State() == db::DatasetState::Insert ||
                edtCEP->text().trimmed() != cepGravado_)
                btnPesqCEPClick();
        });
    });
    connect(btnPesqCEP, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqCEPClick(); }); });
}

bool TfrmTransportadora::editando() const
{
    return adodtsTransp.State() == db::DatasetState::Insert ||
           adodtsTransp.State() == db::DatasetState::Edit;
}

void TfrmTransportadora::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 1);
    TfrmTempManut::FormShow();
    // BUSCA_CEP 0 offers the address lookup; any other value hides it.
    const QVariant buscaCep = adodtsTransp.database()->scalar(
        u"SELECT BUSCA_CEP FROM TPARAMETROS WHERE COD_EMP = ?"_s, {db::currentCompany()});
    btnPesqCEP->setHidden(buscaCep.isNull() || buscaCep.toInt() != 0);
    PesquisaTransportadoras(false);
}

void TfrmTransportadora::PesquisaTransportadoras(bool todos)
{
    const ConsultaRegistro c = invoicing::PesquisaTransportadoras(
        db::currentCompany(),
        rdbOpc1->isChecked() ? OpcaoPesquisaTransp::Codigo : OpcaoPesquisaTransp::RazaoSocial,
        edtTxtPesquisa->text().trimmed(), ckbPorSemelhanca->isChecked(), todos);
    adodtsTransp.Close();
    adodtsTransp.setSql(c.sql);
    adodtsTransp.setParams(c.params);
    adodtsTransp.Open();
    binder_->load();
}

QVariantMap TfrmTransportadora::linhaAtual() const
{
    QVariantMap l;
    for (const QString &c : TabelaTransp().colunas)
        if (const db::Field *f = adodtsTransp.FindField(c))
            l.insert(c, f->Value());
    return l;
}

void TfrmTransportadora::aplica(const QVariantMap &linha)
{
    for (auto it = linha.constBegin(); it != linha.constEnd(); ++it)
        adodtsTransp.FieldByName(it.key()).SetValue(it.value());
    binder_->load();
}

void TfrmTransportadora::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsTransp.State() != db::DatasetState::Insert)
        return;
    adodtsTransp.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsTransp.FieldByName(u"UF"_s).SetValue(QString());
    cepGravado_.clear();
    binder_->load();
    edtRazaoSocial->setFocus();
}

void TfrmTransportadora::actAlterarExecute()
{
    cepGravado_ = adodtsTransp.FieldByName(u"CEP"_s).AsString().trimmed();
    TfrmTempManut::actAlterarExecute();
    edtRazaoSocial->setFocus();
}

void TfrmTransportadora::edtCNPJExit()
{
    if (!editando())
        return;
    const DocumentoTransportadora d = ValidaDocumentoTransportadora(edtCNPJ->text());
    if (!d.mensagem.isEmpty()) {
        adodtsTransp.FieldByName(u"CNPJ"_s).SetValue(d.digitos);
        binder_->load();
        if (!d.digitos.isEmpty())
            MensagemSistema(d.mensagem, u"E"_s);
        edtCNPJ->setFocus();
        return;
    }
    adodtsTransp.FieldByName(u"CNPJ"_s).SetValue(d.digitos);
    adodtsTransp.FieldByName(u"PESSOA_FJ"_s).SetValue(d.pessoaFJ);
    binder_->load();
    const QString aviso = AvisoTransportadoraMesmoCNPJ(
        *adodtsTransp.database(), db::currentCompany(), d.digitos,
        adodtsTransp.FieldByName(u"COD_TRANSP"_s).Value().toInt());
    if (!aviso.isEmpty())
        MensagemSistema(aviso, u"I"_s);
}

void TfrmTransportadora::btnPesqCEPClick()
{
    if (!editando())
        return;
    QVariantMap linha = linhaAtual();
    if (!EnderecoPorCEPTransportadora(*adodtsTransp.database(), db::currentCompany(),
                                      edtCEP->text(), linha))
        return;
    aplica(linha);
    edtNumero->setFocus();
}

void TfrmTransportadora::voltaLista(int codigo)
{
    if (adodtsTransp.State() != db::DatasetState::Browse)
        adodtsTransp.Cancel();
    PesquisaTransportadoras(ckbTodosRegistros->isChecked());
    if (codigo > 0)
        adodtsTransp.Locate(u"COD_TRANSP"_s, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmTransportadora::actSalvarExecute()
{
    if (!editando())
        return;
    const QVariantMap linha = linhaAtual();
    db::Database &db = *adodtsTransp.database();
    const int codigo = linha.value(u"COD_TRANSP"_s).toInt();
    if (TransportadoraDestinatario(linha)) {
        if (ExisteTransportadoraDestinatario(db, db::currentCompany(), codigo) &&
            !ConfirmacaoSistema(u"Transportadora "_s +
                                    linha.value(u"RAZAO_SOCIAL"_s).toString().trimmed() +
                                    u" já está cadastrada! Deseja cadastrá-la novamente?"_s,
                                u"N"_s)) {
            actCancelarExecute();
            return;
        }
    } else {
        const RecusaRegistro recusa = ValidaTransportadora(linha);
        if (!recusa.vazia()) {
            MensagemSistema(recusa.mensagem, u"I"_s);
            if (QWidget *w = binder_->editor(recusa.campo))
                w->setFocus();
            return;
        }
        const QString ie = RetiraPontuacao(linha.value(u"IE"_s).toString()).trimmed();
        if (!ValidaInscricaoEstadual(ie, linha.value(u"UF"_s).toString().trimmed()) &&
            !ConfirmacaoSistema(u"Inscrição estadual inválida! Deseja continuar?"_s, u"N"_s)) {
            edtIE->setFocus();
            return;
        }
    }
    const int gravado = GravaTransportadora(db, db::currentCompany(), linha);
    voltaLista(gravado);
    setStatus(u"Gravado"_s);
}

void TfrmTransportadora::actExcluirExecute()
{
    if (!browseMode() || !adodtsTransp.Active() || adodtsTransp.IsEmpty())
        return;
    const int codigo = adodtsTransp.FieldByName(u"COD_TRANSP"_s).Value().toInt();
    db::Database &db = *adodtsTransp.database();
    if (const QString recusa = RecusaExclusaoTransportadora(db, db::currentCompany(), codigo);
        !recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiTransportadora(db, db::currentCompany(), codigo);
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
