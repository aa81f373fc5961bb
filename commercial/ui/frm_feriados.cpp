#include "commercial/ui/frm_feriados.h"

#include "commercial/feriados.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolBar>

namespace tarvo::commercial {

namespace {

QString texto(db::Dataset &rows, const char *field)
{
    const db::Field &f = rows.FieldByName(QString::fromUtf8(field));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

} // namespace

TfrmFeriados::TfrmFeriados(QWidget *parent)
    : TfrmFeriados(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmFeriados::TfrmFeriados(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmFeriados"),
                            QStringLiteral(":: Feriados ::"), QStringLiteral("TFERIADO"),
                            QStringLiteral("Vendas"), 1, 10)
{
    setConsulta(QStringLiteral("SELECT F.COD_EMP, F.DATA, F.DESCRICAO, F.TIPO, F.COD_CID,"
                               " C.DESCRICAO AS CIDADE, F.UF FROM TFERIADO F LEFT JOIN TCIDADES C"
                               " ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.COD_CID"),
                QStringLiteral("F.COD_EMP"), QStringLiteral("F.DATA DESC"));
    setOpcoes({{QStringLiteral("Descrição"), QStringLiteral("F.DESCRICAO"), false,
                QStringLiteral("F.DATA DESC")},
               {QStringLiteral("Cidade"), QStringLiteral("C.DESCRICAO"), false,
                QStringLiteral("C.DESCRICAO, F.DATA DESC")}});
    setGridColumns({{QStringLiteral("DATA"), QStringLiteral("Data")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                    {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
                    {QStringLiteral("UF"), QStringLiteral("Estado")}});
    ckbSYSValidarCamposObrigatorios->setChecked(true);
    mmFieldsReq->setPlainText(QStringLiteral("DATA\nDESCRICAO"));
    mmFieldsReqMsg->setPlainText(QStringLiteral("Data\nDescrição"));

    addDate("dbedtData", "DATA", QStringLiteral("Data"));
    addText("dbedtDescricao", "DESCRICAO", QStringLiteral("Descrição"), 50);
    dbrgTipo = addCombo("dbrgTipo", "TIPO", QStringLiteral("Tipo"),
                        {{QStringLiteral("N"), QStringLiteral("Nacional")},
                         {QStringLiteral("E"), QStringLiteral("Estadual")},
                         {QStringLiteral("M"), QStringLiteral("Municipal")}});
    dblckCidade = addCombo("dblckCidade", "COD_CID", QStringLiteral("Cidade"), {});
    dblckEstado = addCombo("dblckEstado", "UF", QStringLiteral("Estado"), {});
    connect(&binder(), &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        if (field == QLatin1String("TIPO"))
            ui::guarded([this] { tipoMudou(); });
    });

    actCopiaFeriados = new QAction(QStringLiteral("Cópia de Feriados"), this);
    actCopiaFeriados->setObjectName(QStringLiteral("btnCopiaFeriados"));
    tlbPrincipal->addSeparator();
    tlbPrincipal->addAction(actCopiaFeriados);
    connect(actCopiaFeriados, &QAction::triggered, this,
            [this] { ui::guarded([this] { btnCopiaFeriadosClick(); }); });
    if (!instancia())
        ui::registraInstanciaUnica(QStringLiteral("TfrmFeriados"), this);
}

TfrmFeriados::~TfrmFeriados()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmFeriados"), this);
}

TfrmFeriados *TfrmFeriados::instancia()
{
    return ui::instanciaUnica<TfrmFeriados>(QStringLiteral("TfrmFeriados"));
}

void TfrmFeriados::abreListas()
{
    QList<QPair<QVariant, QString>> cidades;
    QSqlQuery q = conexao().exec(QStringLiteral("SELECT COD_CID, DESCRICAO, UF FROM TCIDADES"
                                                " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                                     db::textCollationClause(conexao().engine()),
                                 {empresa()});
    while (q.next())
        cidades.append({q.value(0).toInt(),
                        q.value(1).toString() + QStringLiteral(" - ") + q.value(2).toString()});
    fillCombo(dblckCidade, cidades);
    QList<QPair<QVariant, QString>> estados;
    QSqlQuery e = conexao().exec(QStringLiteral("SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"));
    while (e.next())
        estados.append({e.value(0).toString(), e.value(0).toString()});
    fillCombo(dblckEstado, estados);
}

void TfrmFeriados::FormShow()
{
    abreListas();
    TfrmRegistroComercial::FormShow();
    registroMudou();
}

void TfrmFeriados::novoRegistro()
{
    registros().FieldByName(QStringLiteral("COD_CID")).SetValue(0);
    registros().FieldByName(QStringLiteral("TIPO")).SetValue(QStringLiteral("N"));
}

void TfrmFeriados::tipoMudou()
{
    const QString tipo = texto(registros(), "TIPO");
    if (editando() && tipo != QLatin1String("M"))
        registros().FieldByName(QStringLiteral("COD_CID")).SetValue(0);
    binder().load();
    registroMudou();
}

void TfrmFeriados::registroMudou()
{
    const bool temLinha = registros().Active() && (editando() || !registros().IsEmpty());
    const QString tipo = temLinha ? texto(registros(), "TIPO") : QString();
    dblckCidade->setEnabled(editando() && tipo == QLatin1String("M"));
    const bool estadual = tipo == QLatin1String("E");
    dblckEstado->setVisible(estadual);
    dblckEstado->setEnabled(estadual && editando());
    if (QWidget *label = formLayout()->labelForField(dblckEstado))
        label->setVisible(estadual);
}

Recusa TfrmFeriados::verificaGravacao()
{
    db::Dataset &rows = registros();
    const QString tipo = texto(rows, "TIPO");
    const int cidade = rows.FieldByName(QStringLiteral("COD_CID")).AsInteger();
    if (tipo == QLatin1String("M") && cidade <= 0)
        return {QStringLiteral("Feriado indicado como Municipal, informe a Cidade."),
                QStringLiteral("COD_CID")};
    if (tipo == QLatin1String("E") && texto(rows, "UF").isEmpty())
        return {QStringLiteral("Feriado indicado como Estadual, informe o Estado."),
                QStringLiteral("UF")};
    if (rows.FieldByName(QStringLiteral("COD_CID")).IsNull())
        rows.FieldByName(QStringLiteral("COD_CID")).SetValue(0);
    if (tipo == QLatin1String("N")) {
        rows.FieldByName(QStringLiteral("UF")).Clear();
    } else if (tipo == QLatin1String("M")) {
        rows.FieldByName(QStringLiteral("UF"))
            .SetValue(conexao().scalar(QStringLiteral("SELECT UF FROM TCIDADES WHERE COD_EMP = ?"
                                                      " AND COD_CID = ?"),
                                       {empresa(), cidade}));
    }
    return {};
}

void TfrmFeriados::btnCopiaFeriadosClick()
{
    TfrmCopiaFeriado copia(
        conexao(),
        [this] {
            registros().Close();
            FormShow();
        },
        this);
    copia.exec();
}

// --- Copy window.

TfrmCopiaFeriado::TfrmCopiaFeriado(db::Database &db, std::function<void()> atualiza,
                                   QWidget *parent)
    : QDialog(parent), db_(db), atualiza_(std::move(atualiza))
{
    setObjectName(QStringLiteral("frmCopiaFeriado"));
    setWindowTitle(QStringLiteral(":: Cópia de Feriado ::"));
    setModal(true);
    const auto ano = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(4);
        edit->setFixedWidth(60);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
        return edit;
    };
    edtAnoDe = ano("edtAnoDe");
    edtAnoPara = ano("edtAnoPara");
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Copia do ano"), this));
    layout->addWidget(edtAnoDe);
    layout->addWidget(new QLabel(QStringLiteral("para"), this));
    layout->addWidget(edtAnoPara);
    layout->addWidget(btnCopiar);
    connect(btnCopiar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCopiarClick(); }); });
}

void TfrmCopiaFeriado::btnCopiarClick()
{
    int campo = 0;
    const QString recusa = ValidaAnosCopiaFeriado(edtAnoDe->text(), edtAnoPara->text(), &campo);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        (campo == 1 ? edtAnoDe : edtAnoPara)->setFocus();
        return;
    }
    try {
        SP_ERP_COPIA_FERIADO(db_, edtAnoDe->text().toInt(), edtAnoPara->text().toInt(),
                             db::currentCompany());
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao copiar feriados! - Msg. Org: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    MensagemSistema(QStringLiteral("Feriados Copiados com Sucesso!"), QStringLiteral("I"));
    if (atualiza_)
        atualiza_();
    accept();
}

} // namespace tarvo::commercial
