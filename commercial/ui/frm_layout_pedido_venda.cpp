#include "commercial/ui/frm_layout_pedido_venda.h"

#include "commercial/layouts_pedido.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>

namespace tarvo::commercial {

namespace {

const QList<QPair<QVariant, QString>> simNao = {{QStringLiteral("S"), QStringLiteral("Sim")},
                                                {QStringLiteral("N"), QStringLiteral("Não")}};

// The template's column of the list is never read into the window: the designer writes it on
// its own, and the list's save must not put an older copy back.
const QString colunasLista =
    QStringLiteral("SELECT COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT, IMP_DEVOL_VINC,"
                   " IMP_MEIA_PAGINA, USUARIO_CAD, DATA_CAD, USUARIO_ALT, DATA_ALT"
                   " FROM VD_LAYOUTS_PEDIDOS");

db::RowSet dadosAmostra(db::Database &db, int empresa, const QString &devolucao)
{
    const PedidoAmostra a = PedidoAmostraLayout(db, empresa);
    if (!a.existe)
        return {};
    return DadosImpressaoPedido(db, a.empresa, a.filial, a.pedido, OrdemItensImpressao(db),
                                a.tipoDocumento, devolucao);
}

} // namespace

TfrmLayoutPedidoVenda::TfrmLayoutPedidoVenda(QWidget *parent)
    : TfrmLayoutPedidoVenda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmLayoutPedidoVenda::TfrmLayoutPedidoVenda(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmLayoutPedidoVenda"),
                            QStringLiteral(":: Layout do Pedido de Venda ::"), TabelaLayoutsPedidos,
                            QStringLiteral("Vendas"), 17, 5)
{
    if (!ui::instanciaUnica(QStringLiteral("TfrmLayoutPedidoVenda")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmLayoutPedidoVenda"), this);
    setConsulta(colunasLista, QStringLiteral("COD_EMP"), QStringLiteral("COD_LAYOUT"));
    setOpcoes({{QStringLiteral("Código"), QStringLiteral("COD_LAYOUT"), true,
                QStringLiteral("COD_LAYOUT")},
               {QStringLiteral("Nome"), QStringLiteral("NOME_LAYOUT"), false,
                QStringLiteral("NOME_LAYOUT")}});
    setGridColumns({{QStringLiteral("COD_DIV"), QStringLiteral("Filial")},
                    {QStringLiteral("COD_LAYOUT"), QStringLiteral("Código")},
                    {QStringLiteral("NOME_LAYOUT"), QStringLiteral("Nome")},
                    {QStringLiteral("USUARIO_CAD"), QStringLiteral("Usuário Cad.")},
                    {QStringLiteral("DATA_CAD"), QStringLiteral("Data Cad.")},
                    {QStringLiteral("USUARIO_ALT"), QStringLiteral("Usuário Alt.")},
                    {QStringLiteral("DATA_ALT"), QStringLiteral("Data Alt.")}});

    dblckFilial = addCombo("dblckFilial", "COD_DIV", QStringLiteral("Filial"), {});
    dblckFilial->setMinimumWidth(320);
    dbedtCodigo = addDisplay("dbedtCodigo", "COD_LAYOUT", QStringLiteral("Código"));
    dbedtNome = addText("dbedtNome", "NOME_LAYOUT", QStringLiteral("Nome Layout"), 40, true);
    dbcbxDevolucao = addCombo("dbcbxDevolucao", "IMP_DEVOL_VINC",
                              QStringLiteral("Imprime valor de devolução vinculado"), simNao);
    dbcbxDevolucao->setMinimumWidth(120);
    dbcbxMeiaPagina = addCombo("dbcbxMeiaPagina", "IMP_MEIA_PAGINA",
                               QStringLiteral("Imprime meia página"), simNao);
    dbcbxMeiaPagina->setMinimumWidth(120);
    dbcbxMeiaPagina->setToolTip(
        QStringLiteral("Para alterar este campo, necessário ser um novo registro."));
    addSection(QStringLiteral("Cadastro"));
    addDisplay("dbedtUsuarioCad", "USUARIO_CAD", QStringLiteral("Usuário"));
    addDisplay("dbedtDataCad", "DATA_CAD", QStringLiteral("Data"))->setMinimumWidth(160);
    addSection(QStringLiteral("Alteração"));
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", QStringLiteral("Usuário"));
    addDisplay("dbedtDataAlt", "DATA_ALT", QStringLiteral("Data"))->setMinimumWidth(160);

    auto *botoes = new QWidget(tbsDetalhe);
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 6, 0, 6);
    btnDesign = new QPushButton(QStringLiteral("Design do Layout"), botoes);
    btnDesign->setObjectName(QStringLiteral("btnDesign"));
    btnPreview = new QPushButton(QStringLiteral("Preview do Layout"), botoes);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    linha->addWidget(btnDesign);
    linha->addWidget(btnPreview);
    linha->addStretch(1);
    addRow(QString(), botoes);

    grbParametros = new QGroupBox(QStringLiteral("Parâmetros Auxiliares "), tbsDetalhe);
    grbParametros->setObjectName(QStringLiteral("grbParametros"));
    auto *parametros = new QFormLayout(grbParametros);
    for (int n = 0; n < 5; ++n) {
        auto *edit = new QLineEdit(grbParametros);
        edit->setObjectName(QStringLiteral("edtParametro%1").arg(n + 1));
        edit->setReadOnly(true);
        edit->setMinimumWidth(260);
        parametros->addRow(QString(), edit);
        edtParametros << edit;
    }
    formLayout()->addRow(grbParametros);

    actCopiar = new QAction(QStringLiteral("Copiar"), this);
    actCopiar->setObjectName(QStringLiteral("actCopiar"));
    actCopiar->setToolTip(QStringLiteral("Copiar para um novo registro"));
    tlbPrincipal->addAction(actCopiar);

    connect(actCopiar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCopiarExecute(); }); });
    connect(btnDesign, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnDesignClick(); }); });
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPreviewClick(); }); });
    connect(&binder(), &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        if (field == QLatin1String("COD_DIV"))
            ui::guarded([this] { dblckFilialExit(); });
    });
}

TfrmLayoutPedidoVenda::~TfrmLayoutPedidoVenda()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmLayoutPedidoVenda"), this);
}

void TfrmLayoutPedidoVenda::FormShow()
{
    QList<QPair<QVariant, QString>> filiais;
    QSqlQuery q = conexao().exec(QStringLiteral("SELECT COD_DIV, NOME_FANTASIA, RAZAO_SOCIAL"
                                                " FROM TDIVISAO WHERE COD_EMP = ?"
                                                " ORDER BY COD_DIV"),
                                 {empresa()});
    while (q.next()) {
        const QString nome = q.value(1).toString().trimmed().isEmpty() ? q.value(2).toString()
                                                                       : q.value(1).toString();
        filiais.append({q.value(0).toInt(), q.value(0).toString() + QStringLiteral(" - ") + nome});
    }
    fillCombo(dblckFilial, filiais);
    preencheParametros();
    TfrmRegistroComercial::FormShow();
    registroMudou();
}

void TfrmLayoutPedidoVenda::FormClose()
{
    TfrmRegistroComercial::FormClose();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmLayoutPedidoVenda"), this);
}

void TfrmLayoutPedidoVenda::preencheParametros()
{
    const QList<ParametroLayout> p = ParametrosLayoutPedido(conexao());
    auto *form = static_cast<QFormLayout *>(grbParametros->layout());
    for (int n = 0; n < edtParametros.size() && n < p.size(); ++n) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(edtParametros[n])))
            label->setText(p[n].rotulo);
        else
            form->setWidget(n, QFormLayout::LabelRole, new QLabel(p[n].rotulo, grbParametros));
        edtParametros[n]->setText(p[n].valor);
    }
}

int TfrmLayoutPedidoVenda::codigo() const
{
    const db::Dataset &rows = const_cast<TfrmLayoutPedidoVenda *>(this)->registros();
    const db::Field *f = rows.Active() ? rows.FindField(QStringLiteral("COD_LAYOUT")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int TfrmLayoutPedidoVenda::filial() const
{
    const db::Dataset &rows = const_cast<TfrmLayoutPedidoVenda *>(this)->registros();
    const db::Field *f = rows.Active() ? rows.FindField(QStringLiteral("COD_DIV")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool TfrmLayoutPedidoVenda::meiaPagina() const
{
    const db::Dataset &rows = const_cast<TfrmLayoutPedidoVenda *>(this)->registros();
    const db::Field *f =
        rows.Active() ? rows.FindField(QStringLiteral("IMP_MEIA_PAGINA")) : nullptr;
    return f && f->AsString().trimmed() == QLatin1String("S");
}

void TfrmLayoutPedidoVenda::Pesquisar()
{
    // An empty text lists every layout of the company.
    if (edtTxtPesquisa->text().trimmed().isEmpty()) {
        listaTodos();
        return;
    }
    TfrmRegistroComercial::Pesquisar();
}

void TfrmLayoutPedidoVenda::novoRegistro()
{
    db::Dataset &rows = registros();
    rows.FieldByName(QStringLiteral("COD_LAYOUT")).SetValue(0);
    rows.FieldByName(QStringLiteral("IMP_DEVOL_VINC")).SetValue(QStringLiteral("N"));
    rows.FieldByName(QStringLiteral("IMP_MEIA_PAGINA")).SetValue(QStringLiteral("N"));
    copiaDe_ = 0;
}

Recusa TfrmLayoutPedidoVenda::verificaGravacao()
{
    const db::Dataset &rows = registros();
    return VerificaLayoutPedido(conexao(), empresa(), filial(), codigo(),
                                rows.FieldByName(QStringLiteral("NOME_LAYOUT")).AsString());
}

bool TfrmLayoutPedidoVenda::valida()
{
    dblckFilial->setFocus();
    const Recusa recusa = verificaGravacao();
    if (recusa.aceita())
        return true;
    mostraRecusa(recusa);
    return false;
}

void TfrmLayoutPedidoVenda::dblckFilialExit()
{
    if (!editando())
        return;
    const Recusa recusa = VerificaFilialLayoutPedido(conexao(), empresa(), filial(), codigo());
    if (!recusa.aceita())
        mostraRecusa(recusa);
}

void TfrmLayoutPedidoVenda::antesDeGravar(bool inserindo)
{
    CarimbaLayoutPedido(conexao(), registros(), inserindo, db::currentNickname());
}

void TfrmLayoutPedidoVenda::depoisDeGravar(bool inserindo)
{
    // A copy takes its source's design with it, in the same transaction as its row.
    if (!inserindo || copiaDe_ == 0)
        return;
    CopiaModeloLayoutPedido(conexao(), empresa(), copiaDe_, codigo());
}

void TfrmLayoutPedidoVenda::actSalvarExecute()
{
    if (!editando())
        return;
    dblckFilial->setFocus();
    TfrmRegistroComercial::actSalvarExecute();
    if (!editando())
        copiaDe_ = 0;
    registroMudou();
}

void TfrmLayoutPedidoVenda::actCancelarExecute()
{
    TfrmRegistroComercial::actCancelarExecute();
    copiaDe_ = 0;
    registroMudou();
}

void TfrmLayoutPedidoVenda::registroMudou()
{
    const db::Dataset &rows = registros();
    const bool inserindo = rows.State() == db::DatasetState::Insert;
    binder().setLocked(QStringLiteral("IMP_MEIA_PAGINA"), !inserindo);
    if (actCopiar)
        actCopiar->setEnabled(!editando() && rows.Active() && !rows.IsEmpty());
    if (btnDesign) {
        btnDesign->setEnabled(editando());
        btnPreview->setEnabled(editando());
    }
}

void TfrmLayoutPedidoVenda::voltaAEditar()
{
    if (!editando() && registros().Active() && !registros().IsEmpty())
        actAlterarExecute();
}

void TfrmLayoutPedidoVenda::btnDesignClick()
{
    if (!editando() || !valida())
        return;
    actSalvarExecute();
    if (editando()) // the save was refused
        return;
    const int cod = codigo();
    const bool meia = meiaPagina();
    const QString guardado = ModeloLayoutPedido(conexao(), empresa(), cod);
    const report::ReportTemplate inicial =
        guardado.isEmpty() ? ModeloPadraoPedido(meia) : report::templateFromText(guardado);
    const db::RowSet amostra = dadosAmostra(
        conexao(), empresa(), registros().FieldByName(QStringLiteral("IMP_DEVOL_VINC")).AsString());
    report::ReportDesigner designer(inicial, TituloDesignerLayout(meia),
                                    LinhasImpressaoPedido(amostra, conexao().serverDateTime()),
                                    this);
    designer.setObjectName(QStringLiteral("frmDesignerLayout"));
    designer.exec();
    if (designer.saveRequested()) {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        SalvaDesignLayoutPedido(conexao(), empresa(), user.userCode, sistema(), menu(), item(), cod,
                                report::templateToText(designer.design()));
    }
    voltaAEditar();
}

void TfrmLayoutPedidoVenda::btnPreviewClick()
{
    if (!editando())
        return;
    const QString guardado =
        codigo() == 0 ? QString() : ModeloLayoutPedido(conexao(), empresa(), codigo());
    if (guardado.isEmpty()) {
        MensagemSistema(QStringLiteral("É necessário a criação do layout antes de seu preview!"),
                        QStringLiteral("I"));
        btnDesign->setFocus();
        return;
    }
    const report::ReportTemplate modelo = report::templateFromText(guardado);
    const db::RowSet dados = dadosAmostra(
        conexao(), empresa(), registros().FieldByName(QStringLiteral("IMP_DEVOL_VINC")).AsString());
    report::ShowPreview(ImprimePedidoComLayout(modelo, dados, conexao().serverDateTime()),
                        registros().FieldByName(QStringLiteral("NOME_LAYOUT")).AsString(), this);
    voltaAEditar();
}

void TfrmLayoutPedidoVenda::actCopiarExecute()
{
    db::Dataset &rows = registros();
    if (editando() || !rows.Active() || rows.IsEmpty())
        return;
    const QString filialOrigem = rows.FieldByName(QStringLiteral("COD_DIV")).AsString();
    const QString nome = rows.FieldByName(QStringLiteral("NOME_LAYOUT")).AsString();
    if (!ConfirmacaoSistema(QStringLiteral("Fil/Layout: ") + filialOrigem + QStringLiteral("-") +
                                nome + QStringLiteral(".") + QLatin1Char('\n') +
                                QStringLiteral("Confirma cópia do registro?"),
                            QStringLiteral("N")))
        return;
    QVariantMap origem;
    for (int n = 0; n < rows.FieldCount(); ++n)
        origem.insert(rows.Fields(n).FieldName().toUpper(), rows.Fields(n).Value());
    const int codigoOrigem = codigo();
    try {
        actNovoExecute();
        if (rows.State() != db::DatasetState::Insert)
            return;
        const QVariantMap copia = ValoresCopiaLayout(origem);
        for (auto it = copia.begin(); it != copia.end(); ++it)
            if (db::Field *f = rows.FindField(it.key()))
                f->SetValue(it.value());
        copiaDe_ = codigoOrigem;
        binder().load();
        binder().updateEditable();
        registroMudou();
        dblckFilial->setFocus();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao processar cópia! Operação cancelada.") +
                            QLatin1Char('\n') + QStringLiteral("Msg. Orig.: ") + errorMessage(e),
                        QStringLiteral("E"));
        if (editando())
            actCancelarExecute();
    }
}

} // namespace tarvo::commercial
