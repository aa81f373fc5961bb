#include "invoicing/ui/frm_aliq_por_estado.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/aliq_estado_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString taxa(const std::optional<double> &v)
{
    return v ? formatFloat(u"#,0.0000"_s, *v) : QString();
}

} // namespace

TfrmAliqPorEstado::TfrmAliqPorEstado(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsNf_Aliq(&db)
{
    setObjectName(u"frmAliqPorEstado"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Estado"_s);
    rdbOpc2->setText(u"Alíquota ICMS"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsNf_Aliq.setSql(u"SELECT * FROM NF_ALIQ WHERE COD_EMP = ? ORDER BY ESTADO"_s);
    adodtsNf_Aliq.setParams({db::currentCompany()});
    setDataset(&adodtsNf_Aliq);
    model()->setColumns({{u"ESTADO"_s, u"Estado"_s},
                         {u"ALIQ_ICMS"_s, u"Aliq.ICMS"_s},
                         {u"SIT_TRIB"_s, u"Sit.Trib."_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmAliqPorEstado::actNovoExecute);
    rebindAction(actAlterar, &TfrmAliqPorEstado::actAlterarExecute);
    rebindAction(actCancelar, &TfrmAliqPorEstado::actCancelarExecute);
    rebindAction(actSalvar, &TfrmAliqPorEstado::actSalvarExecute);
    rebindAction(actExcluir, &TfrmAliqPorEstado::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaAliquotas(ckbTodosRegistros->isChecked());
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { carregaInterestaduais(); }); });
}

TfrmAliqPorEstado::~TfrmAliqPorEstado()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmAliqPorEstado::Caption()
{
    return u":: Alíquotas por Estado ::"_s;
}

void TfrmAliqPorEstado::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    dblckEstado = new QComboBox(tbsDetalhe);
    dblckEstado->setObjectName(u"dblckEstado"_s);
    edtAliqIcms = new QLineEdit(tbsDetalhe);
    edtAliqIcms->setObjectName(u"edtAliqIcms"_s);
    campos->addRow(u"Estado"_s, dblckEstado);
    campos->addRow(u"Alíquota ICMS"_s, edtAliqIcms);
    layout->addLayout(campos);
    auto *nota = new QLabel(u"Campos utilizados no cálculo do ICMS Interestadual nas operações de "
                            "venda para consumidor final, \natendendo ao disposto na Emenda "
                            "Constitucional 87 de 2015 (NT 2015.003)"_s,
                            tbsDetalhe);
    layout->addWidget(nota);
    grdInterestadual = new QTableWidget(0, 4, tbsDetalhe);
    grdInterestadual->setObjectName(u"grdInterestadual"_s);
    grdInterestadual->setHorizontalHeaderLabels(
        {u"Filial"_s, u"Alíquota de ICMS Interna"_s, u"Alíquota de ICMS Interestadual"_s,
         u"% Fundo de Combate à Pobreza"_s});
    grdInterestadual->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(grdInterestadual, 1);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(u"Adicionar"_s, tbsDetalhe);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, tbsDetalhe);
    btnRemover->setObjectName(u"btnRemover"_s);
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actAdicionarExecute(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actRemoverExecute(); }); });

    db::Database &db = *adodtsNf_Aliq.database();
    dblckEstado->addItem(QString(), QString());
    QSqlQuery estados = db.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (estados.next())
        dblckEstado->addItem(estados.value(0).toString(), estados.value(0).toString());
    QSqlQuery filiais = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                                " ORDER BY COD_DIV"_s,
                                {db::currentCompany()});
    while (filiais.next())
        filiais_.append({filiais.value(0).toInt(),
                         u"00"_s + filiais.value(0).toString() + u'-' +
                             filiais.value(1).toString().trimmed()});

    binder_ = new ui::DatasetEditorBinder(adodtsNf_Aliq, this);
    binder_->bindCombo(dblckEstado, u"ESTADO"_s);
    binder_->bindNumber(edtAliqIcms, u"ALIQ_ICMS"_s, 2);
    gradeEditavel(false);
}

bool TfrmAliqPorEstado::editando() const
{
    return adodtsNf_Aliq.State() == db::DatasetState::Insert ||
           adodtsNf_Aliq.State() == db::DatasetState::Edit;
}

void TfrmAliqPorEstado::gradeEditavel(bool editavel)
{
    grdInterestadual->setEditTriggers(editavel ? QAbstractItemView::AllEditTriggers
                                               : QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < grdInterestadual->rowCount(); ++r)
        if (QWidget *w = grdInterestadual->cellWidget(r, 0))
            w->setEnabled(editavel);
    btnAdicionar->setEnabled(editavel);
    btnRemover->setEnabled(editavel);
}

void TfrmAliqPorEstado::adicionaLinha(const AliquotaInterestadual &linha)
{
    const int r = grdInterestadual->rowCount();
    grdInterestadual->insertRow(r);
    auto *filial = new QComboBox(grdInterestadual);
    for (const auto &f : std::as_const(filiais_))
        filial->addItem(f.second, f.first);
    filial->setCurrentIndex(std::max(0, filial->findData(linha.filial)));
    grdInterestadual->setCellWidget(r, 0, filial);
    grdInterestadual->setItem(r, 1, new QTableWidgetItem(taxa(linha.interna)));
    grdInterestadual->setItem(r, 2, new QTableWidgetItem(taxa(linha.interestadual)));
    grdInterestadual->setItem(r, 3, new QTableWidgetItem(taxa(linha.fcp)));
}

void TfrmAliqPorEstado::carregaInterestaduais()
{
    grdInterestadual->setRowCount(0);
    QString estado;
    if (adodtsNf_Aliq.Active() && !adodtsNf_Aliq.IsEmpty() &&
        adodtsNf_Aliq.State() != db::DatasetState::Insert)
        estado = adodtsNf_Aliq.FieldByName(u"ESTADO"_s).AsString().trimmed();
    if (adodtsNf_Aliq.State() == db::DatasetState::Insert)
        return;
    try {
        for (const AliquotaInterestadual &l :
             LeAliquotasInterestaduais(*adodtsNf_Aliq.database(), db::currentCompany(), estado))
            adicionaLinha(l);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao carregar alíquotas interestaduais! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    gradeEditavel(editando());
}

void TfrmAliqPorEstado::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 5);
    TfrmTempManut::FormShow();
    PesquisaAliquotas(false);
}

void TfrmAliqPorEstado::PesquisaAliquotas(bool todos)
{
    const ConsultaRegistro c = PesquisaAliquotasEstado(
        db::currentCompany(),
        rdbOpc1->isChecked() ? OpcaoPesquisaAliq::Estado : OpcaoPesquisaAliq::AliqIcms,
        edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), todos);
    adodtsNf_Aliq.Close();
    adodtsNf_Aliq.setSql(c.sql);
    adodtsNf_Aliq.setParams(c.params);
    adodtsNf_Aliq.Open();
    binder_->load();
}

void TfrmAliqPorEstado::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsNf_Aliq.State() != db::DatasetState::Insert)
        return;
    adodtsNf_Aliq.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsNf_Aliq.FieldByName(u"SIT_TRIB"_s).SetValue(u"00"_s);
    binder_->load();
    grdInterestadual->setRowCount(0);
    gradeEditavel(true);
}

void TfrmAliqPorEstado::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    carregaInterestaduais();
}

void TfrmAliqPorEstado::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    carregaInterestaduais();
    gradeEditavel(false);
}

void TfrmAliqPorEstado::actAdicionarExecute()
{
    if (!editando())
        return;
    adicionaLinha({filiais_.isEmpty() ? 0 : filiais_.first().first, {}, {}, {}});
    grdInterestadual->setFocus();
}

void TfrmAliqPorEstado::actRemoverExecute()
{
    if (!editando() || grdInterestadual->currentRow() < 0)
        return;
    grdInterestadual->removeRow(grdInterestadual->currentRow());
}

void TfrmAliqPorEstado::voltaLista(const QString &estado)
{
    if (adodtsNf_Aliq.State() != db::DatasetState::Browse)
        adodtsNf_Aliq.Cancel();
    PesquisaAliquotas(ckbTodosRegistros->isChecked());
    if (!estado.isEmpty())
        adodtsNf_Aliq.Locate(u"ESTADO"_s, estado);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
    gradeEditavel(false);
}

void TfrmAliqPorEstado::actSalvarExecute()
{
    if (!editando())
        return;
    AliquotaEstado a;
    a.estado = adodtsNf_Aliq.FieldByName(u"ESTADO"_s).AsString().trimmed();
    if (!adodtsNf_Aliq.FieldByName(u"ALIQ_ICMS"_s).IsNull())
        a.aliqIcms = adodtsNf_Aliq.FieldByName(u"ALIQ_ICMS"_s).Value().toDouble();
    for (int r = 0; r < grdInterestadual->rowCount(); ++r) {
        AliquotaInterestadual l;
        l.filial = qobject_cast<QComboBox *>(grdInterestadual->cellWidget(r, 0))->currentData().toInt();
        const auto valor = [this, r](int c) {
            const QTableWidgetItem *it = grdInterestadual->item(r, c);
            return it ? ValorDigitado(it->text()) : std::nullopt;
        };
        l.interna = valor(1);
        l.interestadual = valor(2);
        l.fcp = valor(3);
        a.interestaduais.append(l);
    }
    if (const QString recusa = ValidaAliquotaEstado(a); !recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    try {
        GravaAliquotaEstado(*adodtsNf_Aliq.database(), db::currentCompany(), a);
    } catch (const std::exception &e) {
        // Shown after the rollback.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    voltaLista(a.estado.toUpper());
    setStatus(u"Gravado"_s);
}

void TfrmAliqPorEstado::actExcluirExecute()
{
    if (!browseMode() || !adodtsNf_Aliq.Active() || adodtsNf_Aliq.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiAliquotaEstado(*adodtsNf_Aliq.database(), db::currentCompany(),
                         adodtsNf_Aliq.FieldByName(u"ESTADO"_s).AsString());
    voltaLista(QString());
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
