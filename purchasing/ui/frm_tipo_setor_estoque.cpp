#include "purchasing/ui/frm_tipo_setor_estoque.h"

#include "catalogue/tipo_setor_estoque.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QList<QPair<QString, QString>> &colunasGrade()
{
    static const QList<QPair<QString, QString>> colunas{
        {QStringLiteral("COD_TIPO"), S("Código")},
        {QStringLiteral("DESCRICAO"), S("Descrição")},
        {QStringLiteral("USUARIO_CADASTRO"), S("Usuário Cadastro")},
        {QStringLiteral("DT_HR_CADASTRO"), S("Data Hora Cadastro")},
        {QStringLiteral("USUARIO_ALT"), S("Usuário Alteração")},
        {QStringLiteral("DT_HR_ALT"), S("Data Hora Alteração")}};
    return colunas;
}

} // namespace

TfrmTipoSetorEstoque::TfrmTipoSetorEstoque(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), dm_(db)
{
    setObjectName(QStringLiteral("frmTipoSetorEstoque"));
    setWindowTitle(S(":: Tipo Setor Estoque ::"));
    setDataset(&tipos());
    // The list opens on the company's types at the show, not on the template's command.
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("CE_TIPO_SETORESTOQUE"));
    rdbOpc1->setText(S("Descrição"));
    rdbOpc2->setText(S("Código"));
    rdbOpc3->setVisible(false);
    rdbOpc1->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2})
        connect(opcao, &QRadioButton::clicked, this, [this] {
            edtTxtPesquisa->clear();
            edtTxtPesquisa->setFocus();
        });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });
    edtTxtPesquisa->installEventFilter(this);

    binder_ = new ui::DatasetEditorBinder(tipos(), this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *principal = new QFormLayout;
    pagina->addLayout(principal);
    const auto edit = [this](const char *nome, int largura) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QLatin1String(nome));
        e->setMinimumWidth(largura);
        return e;
    };
    edtCodigo = edit("edtCodigo", 80);
    principal->addRow(S("Código"), edtCodigo);
    binder_->bindDisplay(edtCodigo, QStringLiteral("COD_TIPO"));
    edtDescricao = edit("edtDescricao", 360);
    edtDescricao->setMaxLength(60);
    principal->addRow(S("Descrição"), edtDescricao);
    binder_->bindText(edtDescricao, QStringLiteral("DESCRICAO"), true);
    auto *carimbos = new QHBoxLayout;
    pagina->addLayout(carimbos);
    const auto grupo = [&](const QString &titulo, const char *nome, QLineEdit *&usuario,
                           const char *nomeUsuario, const char *campoUsuario, QLineEdit *&data,
                           const char *nomeData, const char *campoData) {
        auto *box = new QGroupBox(titulo, tbsDetalhe);
        box->setObjectName(QLatin1String(nome));
        auto *form = new QFormLayout(box);
        usuario = edit(nomeUsuario, 200);
        data = edit(nomeData, 150);
        form->addRow(S("Usuário"), usuario);
        form->addRow(S("Data/Hora"), data);
        binder_->bindDisplay(usuario, QLatin1String(campoUsuario));
        binder_->bindDisplay(data, QLatin1String(campoData));
        carimbos->addWidget(box);
    };
    grupo(S("Cadastro"), "grbCadastro", edtUsuarioCad, "edtUsuarioCad", "USUARIO_CADASTRO",
          edtDataHoraCad, "edtDataHoraCad", "DT_HR_CADASTRO");
    grupo(S("Alteração"), "grbAlteracao", edtUsuarioAlt, "edtUsuarioAlt", "USUARIO_ALT",
          edtDataHoraAlt, "edtDataHoraAlt", "DT_HR_ALT");
    pagina->addStretch(1);

    rebindAction(actNovo, &TfrmTipoSetorEstoque::actNovoExecute);
    rebindAction(actSalvar, &TfrmTipoSetorEstoque::actSalvarExecute);
    rebindAction(actCancelar, &TfrmTipoSetorEstoque::actCancelarExecute);
    tipos().AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            field.SetVisible(false);
            for (const auto &[nome, titulo] : colunasGrade())
                if (nome == field.FieldName()) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
    if (!ui::instanciaUnica(QStringLiteral("TfrmTipoSetorEstoque")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmTipoSetorEstoque"), this);
}

TfrmTipoSetorEstoque::~TfrmTipoSetorEstoque()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmTipoSetorEstoque"), this);
    tipos().AfterOpen = nullptr;
    setDataset(nullptr);
}

void TfrmTipoSetorEstoque::FormShow()
{
    setRoutine(QStringLiteral("Estoques"), 1, 21);
    ui::TfrmTempManut::FormShow();
    try {
        PesquisaTiposSetor(false);
    } catch (const Error &e) {
        MensagemSistema(S("Erro retornar dados cadastrados referente aos Tipos de Setor de "
                          "Estoque. Msg Orig.: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    recarrega();
}

void TfrmTipoSetorEstoque::PesquisaTiposSetor(bool restrito)
{
    const catalogue::ComandoTipoSetor c = catalogue::PesquisaTiposSetor(
        db_, db::currentCompany(),
        rdbOpc2->isChecked() ? catalogue::OpcaoTipoSetor::Codigo
                             : catalogue::OpcaoTipoSetor::Descricao,
        edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), restrito);
    db::Dataset &rows = tipos();
    rows.Close();
    rows.setSql(c.sql);
    rows.setParams(c.params);
    rows.Open();
}

void TfrmTipoSetorEstoque::Pesquisar()
{
    PesquisaTiposSetor(true);
    recarrega();
}

void TfrmTipoSetorEstoque::ckbTodosRegistrosClick()
{
    ui::TfrmTempManut::ckbTodosRegistrosClick();
    PesquisaTiposSetor(false);
    recarrega();
}

bool TfrmTipoSetorEstoque::edtTxtPesquisaKeyPress(QChar key) const
{
    return catalogue::aceitaTeclaTipoSetor(rdbOpc2->isChecked()
                                               ? catalogue::OpcaoTipoSetor::Codigo
                                               : catalogue::OpcaoTipoSetor::Descricao,
                                           key);
}

bool TfrmTipoSetorEstoque::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !edtTxtPesquisaKeyPress(text.at(0)))
            return true;
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

void TfrmTipoSetorEstoque::recarrega()
{
    binder_->load();
    binder_->updateEditable();
}

void TfrmTipoSetorEstoque::actNovoExecute()
{
    if (!tipos().Active())
        PesquisaTiposSetor(false);
    ui::TfrmTempManut::actNovoExecute();
    if (tipos().State() != db::DatasetState::Insert)
        return;
    tipos().FieldByName(QStringLiteral("COD_TIPO")).SetValue(0);
    recarrega();
    edtDescricao->setFocus();
}

void TfrmTipoSetorEstoque::actSalvarExecute()
{
    db::Dataset &rows = tipos();
    if (rows.State() != db::DatasetState::Insert && rows.State() != db::DatasetState::Edit)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The toolbar hides what the user may not do; the write checks it again.
    app::exigeDireito(db_, db::currentCompany(), user.userCode, sistema(), menu(), item(),
                      rows.State() == db::DatasetState::Insert ? app::Direito::Incluir
                                                               : app::Direito::Alterar);
    const QString recusa = catalogue::SalvaTipoSetor(rows, db::currentCompany(), user.userCode,
                                                     user.name, edtDescricao->text());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        edtDescricao->setFocus();
        return;
    }
    const QVariant codigo = rows.FieldByName(QStringLiteral("COD_TIPO")).Value();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(QStringLiteral("Gravado"));
    rows.Refresh();
    rows.Locate(QStringLiteral("COD_TIPO"), codigo);
    recarrega();
}

void TfrmTipoSetorEstoque::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    recarrega();
}

} // namespace tarvo::purchasing
