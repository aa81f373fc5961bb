#include "nfe/ui/frm_parametros_status.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/parametros_nfe.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace statusui {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QComboBox *escolhas(QWidget *pai, const char *nome,
                    std::initializer_list<std::pair<const char *, const char *>> opcoes)
{
    auto *combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    for (const auto &o : opcoes)
        combo->addItem(lit(o.second), lit(o.first));
    combo->setCurrentIndex(-1);
    return combo;
}

QString textoDe(const QComboBox *combo, const QString &codigo)
{
    const int i = combo->findData(codigo);
    return i < 0 ? QString() : combo->itemText(i);
}

} // namespace statusui

using statusui::lit;

TfrmParametrosStatus::TfrmParametrosStatus(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    using statusui::escolhas;
    setObjectName(QStringLiteral("frmParametrosStatus"));
    setWindowTitle(Caption());
    auto *barra = new QToolBar(body());
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar})
        barra->addAction(a);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(barra);

    dbGridMain = new QTableWidget(0, 5, body());
    dbGridMain->setObjectName(QStringLiteral("dbGridMain"));
    dbGridMain->setHorizontalHeaderLabels({lit("Filial Padrão"), lit("Ambiente NFe"),
                                           lit("Tipo Operação NFe"), lit("Ambiente MDFe"),
                                           lit("Tipo Operação MDFe")});
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->verticalHeader()->hide();
    dbGridMain->setMaximumHeight(90);
    corpo->addWidget(dbGridMain);

    auto *parametrizacao = new QGroupBox(lit("Configuração da Parametrização"), body());
    auto *gp = new QGridLayout(parametrizacao);
    dblckFilialPadrao = new QComboBox(parametrizacao);
    dblckFilialPadrao->setObjectName(QStringLiteral("dblckFilialPadrao"));
    gp->addWidget(new QLabel(lit("Filial Padrão"), parametrizacao), 0, 0);
    gp->addWidget(dblckFilialPadrao, 0, 1);
    gp->setColumnStretch(1, 1);
    corpo->addWidget(parametrizacao);

    auto *nfe = new QGroupBox(lit("Configuração NFe"), body());
    auto *gn = new QGridLayout(nfe);
    wwcbbAmbiente = escolhas(nfe, "wwcbbAmbiente", {{"1", "Produção"}, {"2", "Homologação"}});
    wwcbbTipoOperacao =
        escolhas(nfe, "wwcbbTipoOperacao",
                 {{"1", "Normal"}, {"2", "Contingência"}, {"3", "Contingência SVC"}});
    ckbEnviaDadosOrigDest =
        new QCheckBox(lit("Envia dados originais do destinatário no XML - Homologação"), nfe);
    ckbEnviaDadosOrigDest->setObjectName(QStringLiteral("ckbEnviaDadosOrigDest"));
    gn->addWidget(new QLabel(lit("Ambiente"), nfe), 0, 0);
    gn->addWidget(wwcbbAmbiente, 0, 1);
    gn->addWidget(new QLabel(lit("Tipo Operação"), nfe), 0, 2);
    gn->addWidget(wwcbbTipoOperacao, 0, 3);
    gn->addWidget(ckbEnviaDadosOrigDest, 1, 0, 1, 4);
    corpo->addWidget(nfe);

    auto *mdfe = new QGroupBox(lit("Configuração MDFe"), body());
    auto *gm = new QGridLayout(mdfe);
    wwcbbAmbienteMDFe =
        escolhas(mdfe, "wwcbbAmbienteMDFe", {{"1", "Produção"}, {"2", "Homologação"}});
    wwcbbTipoOperacaoMDFe =
        escolhas(mdfe, "wwcbbTipoOperacaoMDFe", {{"1", "Normal"}, {"2", "Contingência"}});
    gm->addWidget(new QLabel(lit("Ambiente"), mdfe), 0, 0);
    gm->addWidget(wwcbbAmbienteMDFe, 0, 1);
    gm->addWidget(new QLabel(lit("Tipo Operação"), mdfe), 0, 2);
    gm->addWidget(wwcbbTipoOperacaoMDFe, 0, 3);
    corpo->addWidget(mdfe);
    corpo->addStretch(1);

    connect(actNovo, &QAction::triggered, this, [this] { actNovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(wwcbbAmbiente, &QComboBox::currentIndexChanged, this,
            [this] { AjustaEnviaDadosOrig(); });
    FormShow();
}

TfrmParametrosStatus::~TfrmParametrosStatus() = default;

QString TfrmParametrosStatus::Caption()
{
    return lit(":: Parâmetros - Status ::");
}

void TfrmParametrosStatus::FormShow()
{
    dblckFilialPadrao->clear();
    try {
        QSqlQuery q = db_.exec(lit("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                                   " ORDER BY COD_DIV"),
                               {db::currentCompany()});
        while (q.next())
            dblckFilialPadrao->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        mostra();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    modoEdicao(false);
}

void TfrmParametrosStatus::mostra()
{
    using statusui::textoDe;
    const auto status = LeParametrosStatusNFe(db_);
    dbGridMain->setRowCount(status ? 1 : 0);
    const ParametrosStatusNFe s = status.value_or(ParametrosStatusNFe{});
    dblckFilialPadrao->setCurrentIndex(dblckFilialPadrao->findData(s.filialPadrao));
    wwcbbAmbiente->setCurrentIndex(wwcbbAmbiente->findData(s.ambiente));
    wwcbbTipoOperacao->setCurrentIndex(wwcbbTipoOperacao->findData(s.tipoOperacao));
    ckbEnviaDadosOrigDest->setChecked(s.enviaDadosOrigDest);
    wwcbbAmbienteMDFe->setCurrentIndex(wwcbbAmbienteMDFe->findData(s.ambienteMdfe));
    wwcbbTipoOperacaoMDFe->setCurrentIndex(wwcbbTipoOperacaoMDFe->findData(s.tipoOperacaoMdfe));
    if (!status)
        return;
    const QString textos[] = {dblckFilialPadrao->currentText(), textoDe(wwcbbAmbiente, s.ambiente),
                              textoDe(wwcbbTipoOperacao, s.tipoOperacao),
                              textoDe(wwcbbAmbienteMDFe, s.ambienteMdfe),
                              textoDe(wwcbbTipoOperacaoMDFe, s.tipoOperacaoMdfe)};
    for (int i = 0; i < 5; ++i)
        dbGridMain->setItem(0, i, new QTableWidgetItem(textos[i]));
}

void TfrmParametrosStatus::modoEdicao(bool editando)
{
    editando_ = editando;
    actNovo->setEnabled(!editando && dbGridMain->rowCount() == 0);
    actAlterar->setEnabled(!editando && dbGridMain->rowCount() > 0);
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    dbGridMain->setEnabled(!editando);
    for (QWidget *w :
         {static_cast<QWidget *>(dblckFilialPadrao), static_cast<QWidget *>(wwcbbAmbiente),
          static_cast<QWidget *>(wwcbbTipoOperacao), static_cast<QWidget *>(ckbEnviaDadosOrigDest),
          static_cast<QWidget *>(wwcbbAmbienteMDFe), static_cast<QWidget *>(wwcbbTipoOperacaoMDFe)})
        w->setEnabled(editando);
    AjustaEnviaDadosOrig();
}

void TfrmParametrosStatus::AjustaEnviaDadosOrig()
{
    ckbEnviaDadosOrigDest->setVisible(wwcbbAmbiente->currentData().toString() !=
                                      QLatin1String("1"));
}

void TfrmParametrosStatus::actNovoExecute()
{
    // The table keeps one row: a second is refused silently.
    if (editando_ || LeParametrosStatusNFe(db_))
        return;
    modoEdicao(true);
    ckbEnviaDadosOrigDest->setChecked(false);
    stbPainel0->setText(lit("Novo"));
}

void TfrmParametrosStatus::actAlterarExecute()
{
    if (editando_ || dbGridMain->rowCount() == 0)
        return;
    modoEdicao(true);
    stbPainel0->setText(lit("Alterar"));
}

void TfrmParametrosStatus::actSalvarExecute()
{
    if (!editando_)
        return;
    ParametrosStatusNFe s;
    s.filialPadrao = dblckFilialPadrao->currentData().toInt();
    s.ambiente = wwcbbAmbiente->currentData().toString();
    s.tipoOperacao = wwcbbTipoOperacao->currentData().toString();
    s.enviaDadosOrigDest = ckbEnviaDadosOrigDest->isChecked();
    s.ambienteMdfe = wwcbbAmbienteMDFe->currentData().toString();
    s.tipoOperacaoMdfe = wwcbbTipoOperacaoMDFe->currentData().toString();
    try {
        SalvaParametrosStatusNFe(db_, s);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    mostra();
    modoEdicao(false);
    stbPainel0->setText(lit("Gravado"));
}

void TfrmParametrosStatus::actCancelarExecute()
{
    if (!editando_)
        return;
    mostra();
    modoEdicao(false);
    stbPainel0->setText(lit("Cancelado"));
}

} // namespace tarvo::nfe
