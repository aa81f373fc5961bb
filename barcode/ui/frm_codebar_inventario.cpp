#include "barcode/ui/frm_codebar_inventario.h"

#include "barcode/codebar_menu.h"
#include "barcode/recebimento/inventario_codebar.h"
#include "barcode/recebimento/relatorios_etiquetas_layout.h"
#include "barcode/ui/grade_codebar.h"
#include "catalogue/enderecos_wms.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

QList<ColunaGrade> colunasProdutos()
{
    return {{u"SELECIONA"_s, u"Sel."_s},
            {u"COD_PROD"_s, u"Código"_s, ColunaGrade::Tipo::Inteiro},
            {u"DESCRICAO"_s, u"Descrição"_s},
            {u"UNID"_s, u"Unid."_s},
            {u"ESTOQUE_ATUAL"_s, u"Est. Atual"_s, ColunaGrade::Tipo::Quantidade},
            {u"ESTOQUE_INV"_s, u"Est. Inventariado"_s, ColunaGrade::Tipo::Quantidade}};
}

QList<ColunaGrade> colunasUas()
{
    return {{u"COD_ETIQUETA"_s, u"U.A"_s},
            {u"COD_LOTE"_s, u"Lote"_s},
            {u"QTD"_s, u"Quant."_s, ColunaGrade::Tipo::Quantidade},
            {u"QTD_VOL"_s, u"Volumes"_s, ColunaGrade::Tipo::Inteiro},
            {u"ENDERECO_DE"_s, u"DE"_s},
            {u"ENDERECO_PARA"_s, u"PARA"_s}};
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

QString TfrmCodeBarInventario::Caption()
{
    return u":: ZodeZev - Inventário ::"_s;
}

TfrmCodeBarInventario::TfrmCodeBarInventario(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmCodeBarInventario"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 7, 1);
    dados_.setUpdateTable(u"LG_CODEBAR_INVENTARIO"_s);
    setDataset(&dados_);
    rdbOpc1->setText(u"Nome Inventário"_s);
    rdbOpc2->setText(u"Responsável"_s);
    rdbOpc3->setText(u"Data"_s);
    rdbOpc1->setChecked(true);
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dtPesqDe = new QDateEdit(hoje, pnlPesquisa);
    dtPesqAte = new QDateEdit(hoje, pnlPesquisa);
    btnPesqData = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    for (QDateEdit *d : {dtPesqDe, dtPesqAte}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    if (auto *busca = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        const int onde = busca->indexOf(edtTxtPesquisa) + 1;
        busca->insertWidget(onde, btnPesqData);
        busca->insertWidget(onde, dtPesqAte);
        busca->insertWidget(onde, dtPesqDe);
    }
    const auto porData = [this] {
        const bool data = rdbOpc3->isChecked();
        edtTxtPesquisa->setVisible(!data);
        for (QWidget *w : {static_cast<QWidget *>(dtPesqDe), static_cast<QWidget *>(dtPesqAte),
                           static_cast<QWidget *>(btnPesqData)})
            w->setVisible(data);
    };
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::toggled, this, porData);
    porData();
    connect(btnPesqData, &QPushButton::clicked, this, [this] { abreLista(false); });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool todos) {
        if (todos)
            abreLista(true);
    });
    mostraRelatorio = [this](const report::Document &d) { report::ShowPreview(d, Caption(), this); };
    montaDetalhe();
    abreLista(true);
    rebindAction(actNovo, &TfrmCodeBarInventario::actNovoExecute);
    rebindAction(actAlterar, &TfrmCodeBarInventario::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCodeBarInventario::actSalvarExecute);
    rebindAction(actExcluir, &TfrmCodeBarInventario::actExcluirExecute);
}

TfrmCodeBarInventario::~TfrmCodeBarInventario()
{
    setDataset(nullptr);
}

void TfrmCodeBarInventario::montaDetalhe()
{
    auto *externo = new QVBoxLayout(tbsDetalhe);
    auto *abas = new QTabWidget(tbsDetalhe);
    abas->setObjectName(u"pgcDetalhe"_s);
    externo->addWidget(abas);
    auto *principal = new QWidget(abas);
    abas->addTab(principal, u"Inventário"_s);
    auto *mais = new QWidget(abas);
    abas->addTab(mais, u"...Mais Dados..."_s);
    auto *auditoria = new QFormLayout(mais);
    for (auto &[campo, titulo] : {std::pair{&dbeUsuarioCad, u"Usuário Cadastro"_s}, std::pair{&dbeDataCad, u"Data/Hora Cadastro"_s},
                                  std::pair{&dbeUsuarioAlt, u"Usuário Alteração"_s},
                                  std::pair{&dbeDataAlt, u"Data/Hora Alteração"_s}}) {
        *campo = new QLineEdit(mais);
        (*campo)->setReadOnly(true);
        auditoria->addRow(titulo, *campo);
    }
    auto *l = new QGridLayout(principal);
    dbeCodigo = new QLineEdit(tbsDetalhe);
    dbeCodigo->setReadOnly(true);
    dbeCodigo->setMaximumWidth(90);
    dbeNome = new QLineEdit(tbsDetalhe);
    dbeNome->setMaxLength(60);
    dtpData = new QDateEdit(tbsDetalhe);
    dtpData->setCalendarPopup(true);
    dtpData->setDisplayFormat(u"dd/MM/yyyy"_s);
    dbeResponsavel = new QLineEdit(tbsDetalhe);
    dbeResponsavel->setMaxLength(60);
    dbcSituacao = new QComboBox(tbsDetalhe);
    dbcSituacao->addItem(u"Aberto"_s, u"A"_s);
    dbcSituacao->addItem(u"Finalizado"_s, u"F"_s);
    dbcSituacao->addItem(u"Cancelado"_s, u"C"_s);
    dbcFilial = new QComboBox(tbsDetalhe);
    QSqlQuery q = dados_.database()->exec(u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                                          {db::currentCompany()});
    while (q.next())
        dbcFilial->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(), q.value(0).toInt());
    l->addWidget(new QLabel(u"Cód.Inv."_s, tbsDetalhe), 0, 0);
    l->addWidget(dbeCodigo, 0, 1);
    l->addWidget(new QLabel(u"Descrição - Inventário"_s, tbsDetalhe), 0, 2);
    l->addWidget(dbeNome, 0, 3);
    l->addWidget(new QLabel(u"Data Realização"_s, tbsDetalhe), 0, 4);
    l->addWidget(dtpData, 0, 5);
    l->addWidget(new QLabel(u"Responsável"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeResponsavel, 1, 1, 1, 3);
    l->addWidget(new QLabel(u"Situação"_s, tbsDetalhe), 1, 4);
    l->addWidget(dbcSituacao, 1, 5);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbcFilial, 2, 1, 1, 3);
    auto *botoes = new QHBoxLayout;
    btnMarcaTodos = new QPushButton(u"Marcar Todos"_s, tbsDetalhe);
    btnAtualizar = new QPushButton(u"Atualizar"_s, tbsDetalhe);
    btnEnderecar = new QPushButton(u"Endereçar"_s, tbsDetalhe);
    btnProcessarInventario = new QPushButton(u"Processar Inventário"_s, tbsDetalhe);
    btnProcessarEndereco = new QPushButton(u"Processar Endereço"_s, tbsDetalhe);
    btnImprimir = new QPushButton(u"Imprimir"_s, tbsDetalhe);
    for (QPushButton *b : {btnMarcaTodos, btnAtualizar, btnEnderecar, btnProcessarInventario, btnProcessarEndereco,
                           btnImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes, 3, 0, 1, 6);
    auto *corpo = new QHBoxLayout;
    grdProdutos = NovaGradeCodeBar(tbsDetalhe, u"grdProdutos"_s, colunasProdutos());
    corpo->addWidget(grdProdutos, 3);
    pnlUa = new QGroupBox(u":: U.A - Endereçar ::"_s, tbsDetalhe);
    auto *uv = new QVBoxLayout(pnlUa);
    grdUas = NovaGradeCodeBar(pnlUa, u"grdUas"_s, colunasUas());
    grdUas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    uv->addWidget(grdUas);
    pnlUa->hide();
    corpo->addWidget(pnlUa, 2);
    l->addLayout(corpo, 4, 0, 1, 6);
    l->setRowStretch(4, 1);
    l->setColumnStretch(3, 1);

    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_INV"_s);
    binder_->bindText(dbeNome, u"NOME_INV"_s);
    binder_->bindText(dbeResponsavel, u"RESPONSAVEL"_s);
    binder_->bindCombo(dbcSituacao, u"SITUACAO"_s);
    binder_->bindCombo(dbcFilial, u"COD_DIV"_s);
    binder_->bindDisplay(dbeUsuarioCad, u"USUARIO_CAD"_s);
    binder_->bindDisplay(dbeDataCad, u"DT_HR_CAD"_s);
    binder_->bindDisplay(dbeUsuarioAlt, u"USUARIO_ALT"_s);
    binder_->bindDisplay(dbeDataAlt, u"DT_HR_ALT"_s);

    connect(btnMarcaTodos, &QPushButton::clicked, this, &TfrmCodeBarInventario::MarcaTodos);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmCodeBarInventario::Atualizar);
    connect(btnEnderecar, &QPushButton::clicked, this, &TfrmCodeBarInventario::Enderecar);
    connect(btnProcessarInventario, &QPushButton::clicked, this, &TfrmCodeBarInventario::ProcessarInventario);
    connect(btnProcessarEndereco, &QPushButton::clicked, this, &TfrmCodeBarInventario::ProcessarEndereco);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmCodeBarInventario::Imprimir);
    connect(grdProdutos, &QTableWidget::currentCellChanged, this, [this](int a, int, int b) {
        if (a != b)
            produtoMudou();
    });
    connect(grdProdutos, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (r < produtos_.size()) {
            QVariant &v = produtos_.rows[r][0];
            v = v.toString() == u"S"_s ? u"N"_s : u"S"_s;
            grdProdutos->item(r, 0)->setText(v.toString());
        }
    });
    connect(grdUas, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (c == 5)
            paraDigitado(r);
    });
}

void TfrmCodeBarInventario::abreLista(bool todos)
{
    QString sql = u"SELECT COD_EMP, COD_DIV, COD_INV, NOME_INV, DATA_INV, RESPONSAVEL, SITUACAO, USUARIO_CAD,"
                  " DT_HR_CAD, USUARIO_ALT, DT_HR_ALT FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = :COD_EMP"_s;
    const QString texto = edtTxtPesquisa->text();
    const bool porData = !todos && rdbOpc3->isChecked();
    const bool filtra = !todos && !porData && !texto.isEmpty();
    if (porData)
        sql += u" AND DATA_INV >= :DE AND DATA_INV <= :ATE"_s;
    else if (filtra)
        sql += u" AND "_s + (rdbOpc2->isChecked() ? u"RESPONSAVEL"_s : u"NOME_INV"_s) +
               (ckbPorSemelhanca->isChecked() ? db::likeOperator(u":TEXTO"_s) : u" = :TEXTO"_s);
    dados_.Close();
    dados_.setSql(sql + u" ORDER BY COD_INV"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    if (porData) {
        dados_.ParamByName(u"DE"_s).SetValue(dtPesqDe->date());
        dados_.ParamByName(u"ATE"_s).SetValue(dtPesqAte->date());
    } else if (filtra)
        dados_.ParamByName(u"TEXTO"_s).SetValue(ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto);
    dados_.Open();
    // A list opened again keeps its titles.
    titulosLista();
}

void TfrmCodeBarInventario::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmCodeBarInventario::titulosLista()
{
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},         {u"COD_INV", u"Cód.Inv."},
                   {u"NOME_INV", u"Descrição"},     {u"DATA_INV", u"Data Realização"},
                   {u"RESPONSAVEL", u"Responsável"}, {u"SITUACAO", u"Situação"},
                   {u"USUARIO_CAD", u"Usuário Cad."}, {u"DT_HR_CAD", u"Dt.Hr.Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."}, {u"DT_HR_ALT", u"Dt.Hr.Alt."}};
    if (!dados_.Active())
        return;
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo)).SetDisplayLabel(QString::fromUtf16(t.titulo));
    if (db::Field *emp = dados_.FindField(u"COD_EMP"_s))
        emp->SetVisible(false);
}

void TfrmCodeBarInventario::FormShow()
{
    ui::TfrmTempManut::FormShow();
    titulosLista();
    binder_->load();
    if (dados_.Active() && !dados_.IsEmpty())
        dtpData->setDate(dados_.FieldByName(u"DATA_INV"_s).AsDate());
}

int TfrmCodeBarInventario::codigoAtual() const
{
    return dbeCodigo->text().toInt();
}

int TfrmCodeBarInventario::filialAtual() const
{
    return dbcFilial->currentData().toInt();
}

bool TfrmCodeBarInventario::editando() const
{
    return dados_.State() == db::DatasetState::Edit || dados_.State() == db::DatasetState::Insert;
}

void TfrmCodeBarInventario::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    dados_.FieldByName(u"SITUACAO"_s).SetAsString(u"A"_s);
    if (dbcFilial->count() > 0)
        dados_.FieldByName(u"COD_DIV"_s).SetValue(dbcFilial->itemData(0));
    binder_->load();
    dtpData->setDate(db::DataHoraServidor(*dados_.database()).date());
    produtos_ = db::RowSet{};
    PreencheGradeCodeBar(grdProdutos, colunasProdutos(), produtos_);
    dbeNome->setFocus();
}

void TfrmCodeBarInventario::actAlterarExecute()
{
    if (!dados_.Active() || dados_.IsEmpty())
        return;
    const QString recusa = RecusaAlteracaoInventario(dados_.FieldByName(u"SITUACAO"_s).AsString().trimmed());
    if (!recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    ui::TfrmTempManut::actAlterarExecute();
    binder_->load();
    dtpData->setDate(dados_.FieldByName(u"DATA_INV"_s).AsDate());
    Atualizar();
}

void TfrmCodeBarInventario::actSalvarExecute()
{
    if (!editando())
        return;
    const db::TRyApplicationContextUserData u = usuario();
    InventarioCodeBar inv{db::currentCompany(),
                          filialAtual(),
                          dados_.State() == db::DatasetState::Insert ? 0 : codigoAtual(),
                          dbeNome->text(),
                          dtpData->date(),
                          dbeResponsavel->text(),
                          dbcSituacao->currentData().toString(),
                          u.userCode,
                          u.name};
    ResultadoInventario r;
    try {
        r = GravaInventarioCodeBar(*dados_.database(), inv);
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, r.tipo);
        if (r.tipo == u"I"_s)
            dbeResponsavel->setFocus();
        return;
    }
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(true);
    dados_.Locate(u"COD_INV"_s, r.codigo);
    binder_->load();
}

void TfrmCodeBarInventario::actExcluirExecute()
{
    if (!dados_.Active() || dados_.IsEmpty())
        return;
    if (dados_.FieldByName(u"SITUACAO"_s).AsString().trimmed() == u"F"_s)
        return MensagemSistema(u"Inventário FINALIZADO, exclusão não permitida."_s, u"I"_s);
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o registro selecionado ?"_s, u"N"_s))
        return;
    try {
        const QString recusa = ExcluiInventarioCodeBar(*dados_.database(), db::currentCompany(),
                                                       dados_.FieldByName(u"COD_INV"_s).AsInteger(), usuario().userCode);
        if (!recusa.isEmpty())
            return MensagemSistema(recusa, u"I"_s);
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    abreLista(true);
    binder_->load();
}

void TfrmCodeBarInventario::Atualizar()
{
    const int codigo = codigoAtual();
    produtos_ = codigo ? PRC_ERP_CB_PESQUISA_ITEM_INVENTARIO(*dados_.database(), db::currentCompany(), filialAtual(), codigo)
                       : db::RowSet{};
    produtos_.columns.prepend(u"SELECIONA"_s);
    for (QVariantList &r : produtos_.rows)
        r.prepend(u"N"_s);
    PreencheGradeCodeBar(grdProdutos, colunasProdutos(), produtos_);
    btnMarcaTodos->setText(u"Marcar Todos"_s);
    if (!produtos_.isEmpty())
        grdProdutos->setCurrentCell(0, 1);
    produtoMudou();
}

void TfrmCodeBarInventario::MarcaTodos()
{
    const bool marca = btnMarcaTodos->text() == u"Marcar Todos"_s;
    for (int r = 0; r < produtos_.size(); ++r) {
        produtos_.rows[r][0] = marca ? u"S"_s : u"N"_s;
        grdProdutos->item(r, 0)->setText(marca ? u"S"_s : u"N"_s);
    }
    btnMarcaTodos->setText(marca ? u"Desmarcar Todos"_s : u"Marcar Todos"_s);
}

void TfrmCodeBarInventario::produtoMudou()
{
    const int r = grdProdutos->currentRow();
    uas_ = r >= 0 && r < produtos_.size()
               ? PRC_ERP_CB_INV_PESQUISA_UA(*dados_.database(), {db::currentCompany(), filialAtual(),
                                                                 produtos_.value(r, u"COD_PROD"_s).toInt(), codigoAtual()})
               : db::RowSet{};
    const QSignalBlocker b(grdUas);
    PreencheGradeCodeBar(grdUas, colunasUas(), uas_);
    // Only "PARA" is typed.
    for (int i = 0; i < grdUas->rowCount(); ++i)
        for (int c = 0; c < grdUas->columnCount(); ++c)
            if (QTableWidgetItem *it = grdUas->item(i, c))
                it->setFlags(c == 5 ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
}

void TfrmCodeBarInventario::Enderecar()
{
    pnlUa->setVisible(pnlUa->isHidden());
}

void TfrmCodeBarInventario::paraDigitado(int linha)
{
    QTableWidgetItem *it = grdUas->item(linha, 5);
    const QString endereco = it ? it->text().trimmed() : QString();
    if (endereco.isEmpty() || linha >= uas_.size())
        return;
    if (!catalogue::EnderecoWmsExiste(*dados_.database(), db::currentCompany(), endereco)) {
        MensagemSistema(u"Endereço não cadastrado"_s, u"I"_s);
        const QSignalBlocker b(grdUas);
        it->setText(QString());
        return;
    }
    uas_.rows[linha][5] = endereco;
}

void TfrmCodeBarInventario::ProcessarEndereco()
{
    if (!editando())
        return;
    db::Database &db = *dados_.database();
    const db::TRyApplicationContextUserData u = usuario();
    for (int r = 0; r < uas_.size(); ++r) {
        const QString para = uas_.value(r, u"ENDERECO_PARA"_s).toString().trimmed();
        if (para.isEmpty() || para == uas_.value(r, u"ENDERECO_DE"_s).toString().trimmed())
            continue;
        try {
            // Each unit on its own: those addressed before a failure stay addressed.
            db::runWithRetries(db, [&] {
                db::Transaction tx(db);
                catalogue::PRC_ERP_GRAVA_ENDERECO_WMS(
                    db, {db::currentCompany(), uas_.value(r, u"COD_ETIQUETA"_s).toString(), para,
                         db::DataHoraServidor(db), u"S"_s, u.name});
                tx.commit();
            });
        } catch (const std::exception &e) {
            app::GravaLogCodeBar(u"Erro na atualização de endereço da U.A (cod 02) Msg.Original: "_s + errorMessage(e),
                                 QString::number(codigoAtual()), u.name);
            return produtoMudou();
        }
    }
    MensagemSistema(u"Endereçamento concluído."_s, u"I"_s);
    produtoMudou();
}

void TfrmCodeBarInventario::ProcessarInventario()
{
    if (!editando() || !ConfirmacaoSistema(u"Deseja processar Inventário dos itens selecionados ?"_s, u"N"_s))
        return;
    QList<ProdutoInventario> escolhidos;
    for (int r = 0; r < produtos_.size(); ++r)
        if (produtos_.value(r, u"SELECIONA"_s).toString() == u"S"_s)
            escolhidos << ProdutoInventario{produtos_.value(r, u"COD_PROD"_s).toInt(),
                                            produtos_.value(r, u"UNID"_s).toString()};
    const db::TRyApplicationContextUserData u = usuario();
    const ResultadoProcessamento p = ProcessaInventarioCodeBar(*dados_.database(), db::currentCompany(), filialAtual(),
                                                               codigoAtual(), escolhidos, u.userCode, u.nickname);
    if (!p.ok()) {
        try {
            app::GravaLogCodeBar(p.falha, QString::number(codigoAtual()), u.name);
        } catch (const std::exception &) {
            MensagemSistema(p.falha, u"E"_s);
        }
    }
    Atualizar();
}

void TfrmCodeBarInventario::Imprimir()
{
    const int codigo = codigoAtual();
    if (!codigo)
        return;
    db::RowSet rows;
    try {
        rows = PRC_ERP_CB_REL_INVENTARIO(*dados_.database(), db::currentCompany(), filialAtual(), codigo);
    } catch (const std::exception &e) {
        return MensagemSistema(u"Erro na pesquisa do relatório. Msg Orig.: "_s + errorMessage(e), u"E"_s);
    }
    if (rows.isEmpty())
        return MensagemSistema(u"Não há itens conferidos no Inventário."_s, u"I"_s);
    CabecalhoInventario c{codigo,
                          dbeNome->text(),
                          dbcFilial->currentText(),
                          dbcSituacao->currentText(),
                          dbeResponsavel->text(),
                          usuario().name,
                          db::DataHoraServidor(*dados_.database())};
    mostraRelatorio(MontaRelInventarioCodeBar(rows, c));
}

} // namespace tarvo::barcode
