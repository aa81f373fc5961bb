#include "taxbooks/ui/frm_log_integracao_contabil.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "taxbooks/integracao_contabil/geracao_integracao.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {
const QString kSql = u"SELECT COD_GERACAO, COD_EMP, COD_FILIAL, TIPO_LIQ, PERIODO_INI,"
                     " PERIODO_FIM, QTD_REGISTROS, COD_USUARIO, NOME_USUARIO, DATA_GER"
                     " FROM LOG_INTCONT_FOLHAMATIC WHERE COD_EMP = ?"_s;

QLineEdit *mostra(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setMinimumWidth(260);
    return e;
}
} // namespace

TfrmLogIntegracaoContabil::TfrmLogIntegracaoContabil(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsLog(db)
{
    setObjectName(u"TfrmLogIntegracaoContabil"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Log integração contábil"_s);
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir})
        a->setVisible(false);
    actPesquisar->setShortcut({});
    actFechar->setShortcut({});
    rdbOpc1->setText(u"Código da Geração"_s);
    rdbOpc2->setText(u"Código do Usuário"_s);
    rdbOpc3->setText(u"Nome do Usuário"_s);
    rdbOpc1->setChecked(true);
    for (QRadioButton *opcao : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(opcao, &QRadioButton::clicked, this, [this] { opcaoMudou(); });
    opcaoMudou();
    // The current company's runs only.
    adodtsLog.setSql(kSql + u" ORDER BY COD_GERACAO"_s);
    adodtsLog.setParams({db::currentCompany()});
    setDataset(&adodtsLog);
    model()->setColumns({{u"COD_GERACAO"_s, u"Cód.Ger."_s},
                         {u"TIPO_LIQ"_s, u"Tipo geração"_s},
                         {u"PERIODO_INI"_s, u"Dt.Ini"_s},
                         {u"PERIODO_FIM"_s, u"Dt.Fim"_s},
                         {u"QTD_REGISTROS"_s, u"Qtd.registros"_s},
                         {u"COD_USUARIO"_s, u"Cód."_s},
                         {u"NOME_USUARIO"_s, u"Nome"_s},
                         {u"DATA_GER"_s, u"Dt/Hr geração"_s}});

    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *form = new QFormLayout;
    form->addRow(u"Usuário de geração"_s, edtUsuario = mostra("edtUsuario", tbsDetalhe));
    form->addRow(u"Data/hora da geração"_s, edtDataHora = mostra("edtDataHora", tbsDetalhe));
    form->addRow(u"Período utilizado"_s, edtPeriodo = mostra("edtPeriodo", tbsDetalhe));
    form->addRow(u"Tipo de geração"_s, edtTipo = mostra("edtTipo", tbsDetalhe));
    form->addRow(u"Qtd. de registros"_s, edtQtdRegistros = mostra("edtQtdRegistros", tbsDetalhe));
    layout->addLayout(form);
    btnExportarTxt = new QPushButton(u"Exportar arquivo .txt gerado"_s, tbsDetalhe);
    btnExportarTxt->setObjectName(u"btnExportarTxt"_s);
    layout->addWidget(btnExportarTxt);
    layout->addStretch(1);
    connect(btnExportarTxt, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExportarTxtClick(); }); });
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            Pesquisar();
        });
    });
}

TfrmLogIntegracaoContabil::~TfrmLogIntegracaoContabil()
{
    dbGridMain->setModel(nullptr);
}

void TfrmLogIntegracaoContabil::opcaoMudou()
{
    // the two codes take digits only
    edtTxtPesquisa->setValidator(
        rdbOpc3->isChecked()
            ? nullptr
            : new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtTxtPesquisa));
    edtTxtPesquisa->clear();
}

void TfrmLogIntegracaoContabil::FormShow()
{
    if (!adodtsLog.Active())
        adodtsLog.Open();
    TfrmTempManut::FormShow();
    if (dbGridMain->selectionModel() && !detalheLigado_) {
        detalheLigado_ = true;
        connect(dbGridMain->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { mostraDetalhe(); });
    }
    mostraDetalhe();
}

void TfrmLogIntegracaoContabil::Pesquisar()
{
    QString sql = kSql;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    if (!ckbTodosRegistros->isChecked() && !texto.isEmpty()) {
        if (rdbOpc1->isChecked()) {
            sql += u" AND COD_GERACAO = ?"_s;
            params << texto.toLongLong();
        } else if (rdbOpc2->isChecked()) {
            sql += u" AND COD_USUARIO = ?"_s;
            params << texto.toLongLong();
        } else if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND UPPER(NOME_USUARIO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND NOME_USUARIO = ?"_s;
            params << texto;
        }
    }
    try {
        adodtsLog.Close();
        adodtsLog.setSql(sql + u" ORDER BY COD_GERACAO"_s);
        adodtsLog.setParams(params);
        adodtsLog.Open();
        mostraDetalhe();
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível realizar a pesquisa. Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
    }
}

void TfrmLogIntegracaoContabil::mostraDetalhe()
{
    const bool vazio = !adodtsLog.Active() || adodtsLog.IsEmpty();
    const auto campo = [this](const QString &nome) -> db::Field & {
        return adodtsLog.FieldByName(nome);
    };
    const auto dia = [](const QVariant &v) { return db::toDate(v).toString(u"dd/MM/yyyy"_s); };
    edtUsuario->setText(vazio ? QString()
                              : campo(u"COD_USUARIO"_s).AsString() + u" - "_s +
                                    campo(u"NOME_USUARIO"_s).AsString());
    edtDataHora->setText(
        vazio ? QString()
              : db::toDateTime(campo(u"DATA_GER"_s).Value()).toString(u"dd/MM/yyyy hh:mm:ss"_s));
    edtPeriodo->setText(vazio ? QString()
                              : dia(campo(u"PERIODO_INI"_s).Value()) + u" até "_s +
                                    dia(campo(u"PERIODO_FIM"_s).Value()));
    edtTipo->setText(vazio ? QString() : campo(u"TIPO_LIQ"_s).AsString());
    edtQtdRegistros->setText(vazio ? QString() : campo(u"QTD_REGISTROS"_s).AsString());
    btnExportarTxt->setEnabled(!vazio);
}

void TfrmLogIntegracaoContabil::btnExportarTxtClick()
{
    if (!adodtsLog.Active() || adodtsLog.IsEmpty())
        return;
    ui::PedidoArquivo escolha;
    escolha.tipo = ui::PedidoArquivo::Tipo::Salvar;
    escolha.filtro = u"Aquivo de Integração Contábil (*.txt)"_s;
    const QString caminho = ui::EscolheArquivo(escolha);
    if (caminho.isEmpty())
        return;
    try {
        ExportaArquivoGerado(*adodtsLog.database(), adodtsLog.FieldByName(u"COD_EMP"_s).AsInteger(),
                             adodtsLog.FieldByName(u"COD_FILIAL"_s).AsInteger(),
                             adodtsLog.FieldByName(u"COD_GERACAO"_s).AsInteger(),
                             adodtsLog.FieldByName(u"COD_USUARIO"_s).AsInteger(), caminho);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Não foi possível exportar o aquivo gerado em "_s +
                db::toDate(adodtsLog.FieldByName(u"DATA_GER"_s).Value()).toString(u"dd/MM/yyyy"_s) +
                u" Msg.original: "_s + errorMessage(e),
            u"E"_s);
        return;
    }
    MensagemSistema(u"Arquivo exportado com sucesso."_s, u"I"_s);
}

} // namespace tarvo::taxbooks
