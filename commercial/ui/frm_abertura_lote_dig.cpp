#include "commercial/ui/frm_abertura_lote_dig.h"

#include "commercial/lotes_pedido.h"
#include "commercial/ui/frm_motivo_exc_cad_lote.h"
#include "commercial/ui/frm_pesquisar_veiculo.h"
#include "framework/app/audit_log.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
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
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// The list: the batch with its state text, itinerary name and vehicle model, in the grid's
// column order; only VD_LOTE_CADPED is written.
const QString consultaLotes = QStringLiteral(
    "SELECT L.COD_LOTE, I.ITNDES, V.MODELO, L.DATA,"
    " CASE L.SITUACAO WHEN '0' THEN 'ABERTO' WHEN '1' THEN 'FECHADO' ELSE '' END AS SIT,"
    " L.COD_EMP, L.ITN_COD, L.COD_VEI, L.SITUACAO, L.ULT_SEQ, L.DT_ALTER, L.USUARIO_ALTER,"
    " L.MOTIVO_ALTER, L.GERADO_STORE FROM VD_LOTE_CADPED L"
    " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
    " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI");

QList<QPair<QVariant, QString>> itensDe(db::Database &db, const QString &sql)
{
    QList<QPair<QVariant, QString>> itens;
    QSqlQuery q = db.exec(sql, {db::currentCompany()});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    for (const QVariantList &r : rows.rows)
        itens.append({r.value(0).toInt(), r.value(1).toString().trimmed()});
    return itens;
}

void fillLookup(QComboBox *combo, const QList<QPair<QVariant, QString>> &itens)
{
    combo->clear();
    for (const auto &[value, text] : itens)
        combo->addItem(text, value);
    combo->setCurrentIndex(-1);
}

} // namespace

TfrmAberturaLoteDig::TfrmAberturaLoteDig(QWidget *parent)
    : TfrmAberturaLoteDig(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAberturaLoteDig::TfrmAberturaLoteDig(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("frmAberturaLoteDig"),
                            QStringLiteral(":: Lote do Pedido ::"),
                            QStringLiteral("VD_LOTE_CADPED"), QStringLiteral("Vendas"), 9, 1)
{
    setConsulta(consultaLotes, QStringLiteral("L.COD_EMP"), QStringLiteral("L.COD_LOTE"));
    setOpcoes({{QString::fromUtf8("Código"), QStringLiteral("L.COD_LOTE"), true,
                QStringLiteral("L.COD_LOTE")},
               {QString::fromUtf8("Itinerário"), QStringLiteral("L.ITN_COD"), true,
                QStringLiteral("I.ITNDES")},
               {QString::fromUtf8("Veículo"), QStringLiteral("L.COD_VEI"), true,
                QStringLiteral("V.MODELO")}});
    setGridColumns({{QStringLiteral("COD_LOTE"), QString::fromUtf8("Código")},
                    {QStringLiteral("ITNDES"), QString::fromUtf8("Itinerário")},
                    {QStringLiteral("MODELO"), QStringLiteral("Modelo")},
                    {QStringLiteral("DATA"), QStringLiteral("Data")},
                    {QStringLiteral("SIT"), QString::fromUtf8("Situação")}});
    ckbSYSFechaDataSet->setChecked(true);
    ckbSYSBatchOpt->setChecked(false);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("VD_LOTE_CADPED"));

    db::Database &conn = conexao();
    const auto itinerarios = itensDe(
        conn, QStringLiteral(
                  "SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES") +
                  db::textCollationClause(conn.engine()));
    const auto veiculos = itensDe(
        conn, QStringLiteral("SELECT COD_VEI, MODELO FROM LG_VEICULO WHERE COD_EMP = ? ORDER BY"
                             " MODELO") +
                  db::textCollationClause(conn.engine()));

    // --- List page: the fourth option, the lookups, the period and the state choice.
    auto *linha = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    rdbOpc4 = new QRadioButton(QStringLiteral("Período"), pnlPesquisa);
    rdbOpc4->setObjectName(QStringLiteral("rdbOpc4"));
    linha->insertWidget(linha->indexOf(rdbOpc3) + 1, rdbOpc4);
    const int depois = linha->indexOf(edtTxtPesquisa) + 1;
    cbxPesqItinerario = new QComboBox(pnlPesquisa);
    cbxPesqItinerario->setObjectName(QStringLiteral("cbxPesqItinerario"));
    cbxPesqItinerario->setMinimumWidth(260);
    fillLookup(cbxPesqItinerario, itinerarios);
    cbxPesqVeiculo = new QComboBox(pnlPesquisa);
    cbxPesqVeiculo->setObjectName(QStringLiteral("cbxPesqVeiculo"));
    cbxPesqVeiculo->setMinimumWidth(220);
    fillLookup(cbxPesqVeiculo, veiculos);
    lblPeriodo = new QLabel(QStringLiteral("Período"), pnlPesquisa);
    lblDe = new QLabel(QStringLiteral("De"), pnlPesquisa);
    lblAte = new QLabel(QStringLiteral("Até"), pnlPesquisa);
    const auto dataEdit = [this](const char *name) {
        auto *edit = new QLineEdit(pnlPesquisa);
        edit->setObjectName(QLatin1String(name));
        edit->setInputMask(QStringLiteral("99/99/9999"));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                            12);
        return edit;
    };
    edtDe = dataEdit("edtDe");
    edtAte = dataEdit("edtAte");
    btnPesqPeriodo = new QPushButton(QStringLiteral("Pesquisar"), pnlPesquisa);
    btnPesqPeriodo->setObjectName(QStringLiteral("btnPesqPeriodo"));
    int at = depois;
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbxPesqItinerario, cbxPesqVeiculo, lblPeriodo, lblDe,
                                          edtDe, lblAte, edtAte, btnPesqPeriodo})
        linha->insertWidget(at++, w);
    linha->addStretch(1);

    rgpSituacaoLote = new QGroupBox(QString::fromUtf8("Situação Lote"), tbsPesquisa);
    rgpSituacaoLote->setObjectName(QStringLiteral("rgpSituacaoLote"));
    auto *situacoes = new QHBoxLayout(rgpSituacaoLote);
    rdbAbertos = new QRadioButton(QStringLiteral("Abertos"), rgpSituacaoLote);
    rdbAbertos->setObjectName(QStringLiteral("rdbAbertos"));
    rdbFechados = new QRadioButton(QStringLiteral("Fechados"), rgpSituacaoLote);
    rdbFechados->setObjectName(QStringLiteral("rdbFechados"));
    rdbAmbos = new QRadioButton(QStringLiteral("Ambos"), rgpSituacaoLote);
    rdbAmbos->setObjectName(QStringLiteral("rdbAmbos"));
    rdbAmbos->setChecked(true);
    for (QRadioButton *r : {rdbAbertos, rdbFechados, rdbAmbos})
        situacoes->addWidget(r);
    auto *linhaSituacao = new QHBoxLayout;
    linhaSituacao->addWidget(rgpSituacaoLote);
    linhaSituacao->addStretch(1);
    qobject_cast<QVBoxLayout *>(tbsPesquisa->layout())->insertLayout(1, linhaSituacao);

    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                MostraOpcaoPesquisa();
        });
    for (QComboBox *c : {cbxPesqItinerario, cbxPesqVeiculo})
        connect(c, &QComboBox::activated, this, [this] { ui::guarded([this] { Pesquisar(); }); });
    for (QRadioButton *r : {rdbAbertos, rdbFechados, rdbAmbos})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !ajustando_)
                ui::guarded([this] { Pesquisar(); });
        });
    connect(btnPesqPeriodo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this](bool todos) { todosRegistros(todos); });

    // --- Detail page.
    dblcbItinerario =
        addCombo("dblcbItinerario", "ITN_COD", QString::fromUtf8("Itinerário"), itinerarios);
    dblcbItinerario->setMinimumWidth(320);
    dblcbVeiculo = addCombo("dblcbVeiculo", "COD_VEI", QString::fromUtf8("Veículo"), veiculos);
    dblcbVeiculo->setMinimumWidth(320);
    btnPesquisarVeiculo = new QPushButton(QString::fromUtf8("Pesquisar veículo"), tbsDetalhe);
    btnPesquisarVeiculo->setObjectName(QStringLiteral("btnPesquisarVeiculo"));
    addRow(QString(), btnPesquisarVeiculo);
    dbcbxSituacao = addCombo("dbcbxSituacao", "SITUACAO", QString::fromUtf8("Situação"),
                             {{QStringLiteral("0"), QStringLiteral("Aberto")},
                              {QStringLiteral("1"), QStringLiteral("Fechado")}});
    addDate("dbedtData", "DATA", QStringLiteral("Data"));
    connect(btnPesquisarVeiculo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarVeiculoClick(); }); });

    MostraOpcaoPesquisa();
}

void TfrmAberturaLoteDig::MostraOpcaoPesquisa()
{
    const bool codigo = rdbOpc1->isChecked();
    const bool periodo = rdbOpc4->isChecked();
    edtTxtPesquisa->setVisible(codigo);
    cbxPesqItinerario->setVisible(rdbOpc2->isChecked());
    cbxPesqVeiculo->setVisible(rdbOpc3->isChecked());
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblPeriodo, lblDe, edtDe, lblAte, edtAte, btnPesqPeriodo})
        w->setVisible(periodo);
    QWidget *foco = codigo                 ? static_cast<QWidget *>(edtTxtPesquisa)
                    : rdbOpc2->isChecked() ? static_cast<QWidget *>(cbxPesqItinerario)
                    : rdbOpc3->isChecked() ? static_cast<QWidget *>(cbxPesqVeiculo)
                                           : static_cast<QWidget *>(edtDe);
    if (isVisible())
        foco->setFocus();
}

void TfrmAberturaLoteDig::todosRegistros(bool todos)
{
    for (QWidget *w : std::initializer_list<QWidget *>{rdbOpc1, rdbOpc2, rdbOpc3, rdbOpc4,
                                                       cbxPesqItinerario, cbxPesqVeiculo, edtDe,
                                                       edtAte, btnPesqPeriodo, rgpSituacaoLote})
        w->setEnabled(!todos);
    if (todos) {
        ajustando_ = true;
        rdbAmbos->setChecked(true);
        ajustando_ = false;
    }
}

void TfrmAberturaLoteDig::abreLista(const QString &where, const QVariantList &params,
                                    const QString &ordem)
{
    db::Dataset &rows = registros();
    rows.Close();
    rows.setSql(consultaLotes + QStringLiteral(" WHERE L.COD_EMP = ?") + where +
                QStringLiteral(" ORDER BY ") + ordem);
    QVariantList todos{empresa()};
    todos << params;
    rows.setParams(todos);
    rows.Open();
}

bool TfrmAberturaLoteDig::periodoValido(QDate &de, QDate &ate)
{
    const auto vazia = [](const QLineEdit *edit) {
        return !edit->text().contains(QRegularExpression(QStringLiteral("\\d")));
    };
    const auto falha = [](QLineEdit *edit, const QString &mensagem) {
        MensagemSistema(mensagem, QStringLiteral("I"));
        edit->setFocus();
        return false;
    };
    if (vazia(edtDe))
        return falha(edtDe, QStringLiteral("Informe a data inicial"));
    if (vazia(edtAte))
        return falha(edtAte, QStringLiteral("Informe a data final"));
    for (auto [edit, data] : {std::pair{edtDe, &de}, std::pair{edtAte, &ate}}) {
        *data = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
        if (!data->isValid()) {
            // A plain box, as the date fields' own check shows it.
            TRyMessage::ShowInformation(
                QString::fromUtf8("A data %1 é inválida.").arg(edit->text()));
            edit->setFocus();
            return false;
        }
    }
    if (de > ate)
        return falha(edtDe, QStringLiteral("A data inicial é maior que a data final"));
    return true;
}

void TfrmAberturaLoteDig::Pesquisar()
{
    if (ckbTodosRegistros->isChecked()) {
        listaTodos();
        return;
    }
    QString where;
    QVariantList params;
    if (rdbAbertos->isChecked())
        where = QStringLiteral(" AND L.SITUACAO = '0'");
    else if (rdbFechados->isChecked())
        where = QStringLiteral(" AND L.SITUACAO = '1'");
    const bool semelhanca = ckbPorSemelhanca->isChecked();
    // A code option: equal to the code, or containing its digits "Por Semelhança".
    const auto porCodigo = [&](const QString &coluna, const QVariant &codigo) {
        if (semelhanca) {
            where += QStringLiteral(" AND CAST(%1 AS VARCHAR(20))").arg(coluna) + db::likeOperator();
            params << db::likeContains(codigo.toString());
        } else {
            where += QStringLiteral(" AND %1 = ?").arg(coluna);
            params << codigo;
        }
    };
    if (rdbOpc1->isChecked()) {
        const QString texto = edtTxtPesquisa->text().trimmed();
        bool ok = false;
        const int codigo = texto.toInt(&ok);
        if (semelhanca)
            porCodigo(QStringLiteral("L.COD_LOTE"), texto);
        else
            porCodigo(QStringLiteral("L.COD_LOTE"), ok ? codigo : -1);
        abreLista(where, params, QStringLiteral("L.COD_LOTE"));
    } else if (rdbOpc2->isChecked()) {
        if (cbxPesqItinerario->currentIndex() < 0)
            return;
        porCodigo(QStringLiteral("L.ITN_COD"), cbxPesqItinerario->currentData());
        abreLista(where, params, QStringLiteral("I.ITNDES, L.COD_LOTE"));
    } else if (rdbOpc3->isChecked()) {
        if (cbxPesqVeiculo->currentIndex() < 0)
            return;
        porCodigo(QStringLiteral("L.COD_VEI"), cbxPesqVeiculo->currentData());
        abreLista(where, params, QStringLiteral("V.MODELO, L.COD_LOTE"));
    } else {
        QDate de;
        QDate ate;
        if (!periodoValido(de, ate))
            return;
        where += QStringLiteral(" AND L.DATA >= ? AND L.DATA <= ?");
        params << de << ate;
        abreLista(where, params, QStringLiteral("L.DATA DESC, L.COD_LOTE DESC"));
    }
}

void TfrmAberturaLoteDig::novoRegistro()
{
    db::Dataset &rows = registros();
    rows.FieldByName(QStringLiteral("DATA")).SetValue(conexao().serverDateTime().date());
    rows.FieldByName(QStringLiteral("ULT_SEQ")).SetValue(0);
    rows.FieldByName(QStringLiteral("SITUACAO")).SetValue(QStringLiteral("0"));
    rows.FieldByName(QStringLiteral("GERADO_STORE")).SetValue(QStringLiteral("N"));
}

void TfrmAberturaLoteDig::registroMudou()
{
    const bool inserindo = registros().State() == db::DatasetState::Insert;
    // A new batch is born open; a change may close or reopen it.
    dbcbxSituacao->setEnabled(editando() && !inserindo);
    btnPesquisarVeiculo->setEnabled(editando());
}

void TfrmAberturaLoteDig::actAlterarExecute()
{
    TfrmRegistroComercial::actAlterarExecute();
    if (registros().State() != db::DatasetState::Edit)
        return;
    dblcbItinerario->setFocus();
    TfrmMotivoExcCadLote motivo(QStringLiteral("ALTER"), this);
    if (motivo.exec() != QDialog::Accepted || !motivo.Confirmado()) {
        actCancelarExecute();
        return;
    }
    db::Dataset &rows = registros();
    rows.FieldByName(QStringLiteral("MOTIVO_ALTER")).SetValue(motivo.Justificativa());
    rows.FieldByName(QStringLiteral("USUARIO_ALTER")).SetValue(motivo.Usuario());
    rows.FieldByName(QStringLiteral("DT_ALTER")).SetValue(conexao().serverDateTime());
    binder().load();
}

void TfrmAberturaLoteDig::btnPesquisarVeiculoClick()
{
    if (!editando())
        return;
    TfrmPesquisarVeiculo pesquisa(conexao(), this);
    pesquisa.exec();
    if (pesquisa.CodVei() == 0)
        return;
    registros().FieldByName(QStringLiteral("COD_VEI")).SetValue(pesquisa.CodVei());
    binder().load();
}

void TfrmAberturaLoteDig::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &rows = registros();
    const auto recusa = [this](QWidget *control, const QString &mensagem) {
        MensagemSistema(mensagem, QStringLiteral("I"));
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        control->setFocus();
    };
    if (rows.FieldByName(QStringLiteral("ITN_COD")).AsInteger() <= 0)
        return recusa(dblcbItinerario, QString::fromUtf8("Informe o Itinerário"));
    if (rows.FieldByName(QStringLiteral("COD_VEI")).AsInteger() <= 0)
        return recusa(dblcbVeiculo, QString::fromUtf8("Informe o Veículo"));
    QWidget *data = editor(QStringLiteral("DATA"));
    const db::Field &campoData = rows.FieldByName(QStringLiteral("DATA"));
    if (campoData.IsNull())
        return recusa(data, QStringLiteral("Informe a data"));
    if (db::toDate(campoData.Value()) != conexao().serverDateTime().date() &&
        !ConfirmacaoSistema(QStringLiteral("Data informado diferente da atual. Deseja continuar?"),
                            QStringLiteral("N"))) {
        data->setFocus();
        return;
    }
    TfrmRegistroComercial::actSalvarExecute();
    if (editando())
        return;
    // Back to both states, which searches again; the saved batch stays current.
    const int lote = rows.Active() && !rows.IsEmpty()
                         ? rows.FieldByName(QStringLiteral("COD_LOTE")).AsInteger()
                         : 0;
    if (!rdbAmbos->isChecked())
        rdbAmbos->setChecked(true);
    if (lote > 0 && rows.Active())
        rows.Locate(QStringLiteral("COD_LOTE"), lote);
}

void TfrmAberturaLoteDig::antesDeGravar(bool inserindo)
{
    db::Dataset &rows = registros();
    if (inserindo) {
        // Drawn inside the save's transaction: a failed save gives the code back.
        rows.FieldByName(QStringLiteral("COD_LOTE")).SetValue(ProximoCodigoLote(conexao()));
        imagemAnterior_.clear();
    } else {
        app::MontaImagemRegistro(rows, QStringLiteral("OV"), imagemAnterior_);
    }
}

void TfrmAberturaLoteDig::depoisDeGravar(bool inserindo)
{
    if (inserindo) // new batches are not audited
        return;
    QString atual;
    app::MontaImagemRegistro(registros(), QStringLiteral("VA"), atual);
    GravaAuditoriaLote(conexao(), QStringLiteral("SALVAR"), imagemAnterior_, atual);
}

void TfrmAberturaLoteDig::actExcluirExecute()
{
    db::Dataset &rows = registros();
    if (rows.State() != db::DatasetState::Browse)
        return;
    if (!rows.Active() || rows.IsEmpty()) {
        pgcPrincipal->setCurrentWidget(tbsDetalhe); // the template says a search is due
        return;
    }
    ExclusaoLote exclusao;
    exclusao.codEmp = rows.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    exclusao.codLote = rows.FieldByName(QStringLiteral("COD_LOTE")).AsInteger();
    app::MontaImagemRegistro(rows, QStringLiteral("VA"), exclusao.imagem);
    if (LoteTemPedidos(conexao(), exclusao.codEmp, exclusao.codLote)) {
        MensagemSistema(
            QString::fromUtf8("Exclusão não permitida! Lote já contém pedidos cadastrados."),
            QStringLiteral("E"));
        return;
    }
    {
        TfrmMotivoExcCadLote motivo(QStringLiteral("EXC"), this);
        if (motivo.exec() != QDialog::Accepted || !motivo.Confirmado())
            return;
        exclusao.usuario = motivo.Usuario();
        exclusao.justificativa = motivo.Justificativa();
    }
    pgcPrincipal->setCurrentWidget(tbsDetalhe);
    setStatus(QStringLiteral("Excluir"));
    // Nothing is written before the answer, so a No leaves no log behind.
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S"))) {
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(conexao(), empresa(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Excluir);
    try {
        ExcluiLotePedido(conexao(), exclusao);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        setStatus(QStringLiteral("Cancelado"));
        return;
    }
    rows.Close();
    rows.Open();
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(QStringLiteral("Excluido"));
}

} // namespace tarvo::commercial
