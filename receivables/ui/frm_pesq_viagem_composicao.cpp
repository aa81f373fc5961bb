#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "receivables/ui/grades.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

QMap<QString, std::function<void(int)>> &destinosCarga()
{
    static QMap<QString, std::function<void(int)>> d;
    return d;
}

// "dd/mm/yy" with the year in this century; no date for an empty or impossible text.
QDate dataCarga(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    return d.isValid() ? d.addYears(100) : QDate();
}

QLineEdit *caixaDataCarga(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setInputMask(u"99/99/99;_"_s);
    e->setMaximumWidth(90);
    return e;
}

QString textoDataCarga(const QLineEdit *e)
{
    QString t = e->text();
    t.remove(u'/').remove(u'_');
    return t.trimmed().isEmpty() ? QString() : e->text().trimmed();
}

} // namespace

TfrmPesqComposicao::TfrmPesqComposicao(db::Database &db, QWidget *parent)
    : TfrmPesqViagem(db, Viagem::Carga, u"frmPesqComposicao"_s, Caption(), parent, false)
{
    auto *grupo = new QGroupBox(u"Tipo da Pesquisa"_s, this);
    auto *ht = new QHBoxLayout(grupo);
    rdbCodigo = new QRadioButton(u"Código"_s, grupo);
    rdbData = new QRadioButton(u"Data"_s, grupo);
    rdbMotorista = new QRadioButton(u"Motorista"_s, grupo);
    for (QRadioButton *r : {rdbCodigo, rdbData, rdbMotorista})
        ht->addWidget(r);
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtCodigo));
    edtCodigo->setMaximumWidth(110);
    edtCodigo->installEventFilter(this);
    edtPesquisa = edtCodigo;
    mskDataInicial = caixaDataCarga(u"mskDataInicial"_s, this);
    mskDataFinal = caixaDataCarga(u"mskDataFinal"_s, this);
    dblMotorista = new QComboBox(this);
    dblMotorista->setObjectName(u"dblMotorista"_s);
    dblMotorista->setMinimumWidth(240);
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setAutoDefault(false);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);

    auto *campos = new QHBoxLayout;
    const std::pair<const char16_t *, QWidget *> rotulos[] = {{u"Código", edtCodigo},
                                                              {u"Data Inicial", mskDataInicial},
                                                              {u"Data Final", mskDataFinal},
                                                              {u"Motorista:", dblMotorista}};
    for (const auto &r : rotulos) {
        auto *l = new QLabel(QString::fromUtf16(r.first), this);
        l->setBuddy(r.second);
        r.second->setProperty("rotulo", QVariant::fromValue<QObject *>(l));
        campos->addWidget(l);
        campos->addWidget(r.second);
    }
    campos->addStretch();
    campos->addWidget(btnPesquisar);
    grdResultado =
        gradeSomenteLeitura(this, u"grdResultado"_s, {u"Código"_s, u"Data"_s, u"Situação"_s});
    grdResultado->horizontalHeader()->setStretchLastSection(true);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(campos);
    layout->addWidget(grdResultado, 1);
    layout->addLayout(rodape);
    resize(720, 420);
    ligaGrade();

    QSqlQuery q = db_.exec(u"SELECT COD_MOT, NOME FROM LG_MOTORISTA WHERE COD_EMP = ?"
                           " ORDER BY NOME"_s,
                           {db::currentCompany()});
    dblMotorista->addItem(QString(), QVariant());
    while (q.next())
        dblMotorista->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());

    rdbCodigo->setChecked(true);
    TipoPesquisaAlterado();
    for (QRadioButton *r : {rdbCodigo, rdbData, rdbMotorista})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::guarded([this] { TipoPesquisaAlterado(); });
        });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(edtCodigo, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    for (QLineEdit *data : {mskDataInicial, mskDataFinal})
        connect(data, &QLineEdit::editingFinished, this,
                [this, data] { ValidaDataDigitada(data); });
    connect(grdResultado->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        grdResultado->sortItems(c);
        tituloVermelho(c);
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPesqComposicao::~TfrmPesqComposicao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmPesqComposicao::Caption()
{
    return u":: Pesquisa Composição ::"_s;
}

QString &TfrmPesqComposicao::ModoChamada()
{
    static QString modo;
    return modo;
}

void TfrmPesqComposicao::DefineDestino(const QString &modo, std::function<void(int)> destino)
{
    if (destino)
        destinosCarga().insert(modo, std::move(destino));
    else
        destinosCarga().remove(modo);
}

void TfrmPesqComposicao::entrega(int romId)
{
    const auto it = destinosCarga().constFind(ModoChamada());
    if (it != destinosCarga().constEnd() && *it)
        (*it)(romId);
}

TfrmPesqComposicao::Tipo TfrmPesqComposicao::tipo() const
{
    return rdbData->isChecked()        ? Tipo::Data
           : rdbMotorista->isChecked() ? Tipo::Motorista
                                       : Tipo::Codigo;
}

void TfrmPesqComposicao::tituloVermelho(int coluna)
{
    for (int c = 0; c < grdResultado->columnCount(); ++c)
        if (QTableWidgetItem *t = grdResultado->horizontalHeaderItem(c))
            t->setForeground(c == coluna ? QBrush(Qt::red) : palette().windowText());
}

void TfrmPesqComposicao::TipoPesquisaAlterado()
{
    const Tipo t = tipo();
    const auto mostra = [](QWidget *w, bool sim) {
        w->setVisible(sim);
        if (auto *l = qobject_cast<QWidget *>(w->property("rotulo").value<QObject *>()))
            l->setVisible(sim);
    };
    mostra(edtCodigo, t == Tipo::Codigo);
    mostra(mskDataInicial, t == Tipo::Data);
    mostra(mskDataFinal, t == Tipo::Data);
    mostra(dblMotorista, t == Tipo::Motorista);
    iniciaGrade(grdResultado, 0);
    edtCodigo->clear();
    mskDataInicial->clear();
    mskDataFinal->clear();
    dblMotorista->setCurrentIndex(0);
    if (t == Tipo::Codigo) {
        edtCodigo->setFocus();
        tituloVermelho(0);
    } else if (t == Tipo::Data) {
        mskDataInicial->setFocus();
        tituloVermelho(1);
    } else {
        dblMotorista->setFocus();
    }
}

bool TfrmPesqComposicao::ValidaDataDigitada(QLineEdit *data)
{
    const QString texto = textoDataCarga(data);
    if (texto.isEmpty() || dataCarga(texto).isValid())
        return true;
    // A plain box, without the information icon.
    MessageRequest aviso;
    aviso.caption = windowTitle();
    aviso.text = u"A data "_s + texto + u" é inválida."_s;
    aviso.buttons = {MessageButton::Ok};
    messagePresenter().present(aviso);
    data->setFocus();
    return false;
}

bool TfrmPesqComposicao::ConsistirDataComposicao()
{
    const auto falha = [](const QString &mensagem, QLineEdit *campo) {
        MensagemSistema(mensagem, u"I"_s);
        campo->setFocus();
        return false;
    };
    if (textoDataCarga(mskDataInicial).isEmpty())
        return falha(u"Informe a data inicial"_s, mskDataInicial);
    if (textoDataCarga(mskDataFinal).isEmpty())
        return falha(u"Informe a data final"_s, mskDataFinal);
    if (!ValidaDataDigitada(mskDataInicial) || !ValidaDataDigitada(mskDataFinal))
        return false;
    if (dataCarga(mskDataInicial->text()) > dataCarga(mskDataFinal->text()))
        return falha(u"A data inicial é maior que a data final"_s, mskDataInicial);
    return true;
}

void TfrmPesqComposicao::Pesquisa()
{
    const Tipo t = tipo();
    if (t == Tipo::Codigo && edtCodigo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o código"_s, u"I"_s);
        edtCodigo->setFocus();
        return;
    }
    if (t == Tipo::Data && !ConsistirDataComposicao())
        return;
    if (t == Tipo::Motorista && dblMotorista->currentData().isNull()) {
        MensagemSistema(u"Informe o motorista"_s, u"I"_s);
        dblMotorista->setFocus();
        return;
    }
    ConsultaComposicao();
}

void TfrmPesqComposicao::ConsultaComposicao()
{
    QString filtro;
    QString vazio;
    QVariantList params{db::currentCompany()};
    switch (tipo()) {
    case Tipo::Codigo:
        filtro = u" AND ROMID = ? ORDER BY ROMID"_s;
        params << edtCodigo->text().trimmed().toInt();
        vazio = u"Não há Composição de Romaneio cadastrado com este código"_s;
        break;
    case Tipo::Data:
        // Both days whole: a load composed late on the last day is in the range.
        filtro = u" AND DATA >= ? AND DATA < ? ORDER BY DATA, ROMID"_s;
        params << dataCarga(mskDataInicial->text()).startOfDay()
               << dataCarga(mskDataFinal->text()).addDays(1).startOfDay();
        vazio = u"Não há Composição de Romaneio cadastrado neste intervalo de datas"_s;
        break;
    case Tipo::Motorista:
        filtro = u" AND COD_MOT = ?"_s;
        params << dblMotorista->currentData();
        vazio = u"Não há Composição de Romaneio cadastrado para este motorista"_s;
        break;
    }
    QSqlQuery q = db_.exec(u"SELECT ROMID, DATA, CASE SITUACAO WHEN '0' THEN 'Aberto'"
                           " WHEN '1' THEN 'Em andamento' WHEN '2' THEN 'Fechado e Conferido'"
                           " WHEN '3' THEN 'Baixado em lote' ELSE 'Aguardando definição' END"
                           " FROM LG_ROMANEIO WHERE COD_EMP = ?"_s +
                               filtro,
                           params);
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0), q.value(1), q.value(2)};
    iniciaGrade(grdResultado, int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        celulaInteiro(grdResultado, r, 0, linhas[r][0].toInt());
        celulaData(grdResultado, r, 1, db::toDate(linhas[r][1]));
        celulaTexto(grdResultado, r, 2, linhas[r][2].toString());
    }
    if (linhas.isEmpty()) {
        MensagemSistema(vazio, u"I"_s);
        return;
    }
    grdResultado->setCurrentCell(0, 0);
    grdResultado->setFocus();
}

bool TfrmPesqComposicao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodigo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        grdResultado->setFocus();
        return true;
    }
    return TfrmPesqViagem::eventFilter(watched, event);
}

} // namespace tarvo::receivables
