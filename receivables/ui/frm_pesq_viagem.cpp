#include "receivables/ui/frm_pesq_viagem.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/grades.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

std::function<void(TfrmPesqViagem &)> &executor()
{
    static std::function<void(TfrmPesqViagem &)> e;
    return e;
}

QString situacaoTexto(const QString &s)
{
    static const QStringList textos{u"Aberto"_s, u"Em andamento"_s, u"Conferido"_s, u"Baixado"_s};
    const int i = s.trimmed().toInt();
    return s.trimmed().isEmpty() || i < 0 || i >= textos.size() ? s : textos[i];
}

} // namespace

TfrmPesqViagem::TfrmPesqViagem(db::Database &db, Viagem viagem, const QString &objectName,
                               const QString &caption, QWidget *parent, bool montaBusca)
    : QDialog(parent), db_(db), viagem_(viagem)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    if (!montaBusca)
        return;
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(u"Número ou data (dd/mm/aaaa):"_s, this);
    rotulo->setObjectName(u"lblPesquisa"_s);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    rotulo->setBuddy(edtPesquisa);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    linha->addWidget(rotulo);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);
    const QString quem = viagem == Viagem::Carga ? u"Veículo / Motorista"_s : u"Vendedor"_s;
    grdResultado = gradeSomenteLeitura(this, u"grdResultado"_s,
                                       {u"Romaneio"_s, u"Data"_s, u"Situação"_s, quem});
    layout->addWidget(grdResultado, 1);
    ligaGrade();
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    resize(560, 380);
    ui::guarded([this] { Pesquisa(); });
}

void TfrmPesqViagem::ligaGrade()
{
    grdResultado->installEventFilter(this);
    connect(grdResultado, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
}

void TfrmPesqViagem::Pesquisa()
{
    const bool carga = viagem_ == Viagem::Carga;
    const QString texto = edtPesquisa->text().trimmed();
    QString filtro;
    QVariantList params{db::currentCompany()};
    const QDate data = QDate::fromString(texto, u"dd/MM/yyyy"_s);
    if (data.isValid()) {
        filtro = u" AND L.DATA >= ? AND L.DATA < ?"_s;
        params << data.startOfDay() << data.addDays(1).startOfDay();
    } else if (!texto.isEmpty()) {
        filtro = u" AND L.ROMID = ?"_s;
        params << texto.toInt();
    }
    const QString sql =
        carga ? u"SELECT L.ROMID, L.DATA, L.SITUACAO, COALESCE(V.MODELO, '') || ' / ' ||"
                " COALESCE(M.NOME, '') FROM LG_ROMANEIO L LEFT JOIN LG_VEICULO V ON"
                " V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI LEFT JOIN LG_MOTORISTA M ON"
                " M.COD_EMP = L.COD_EMP AND M.COD_MOT = L.COD_MOT WHERE L.COD_EMP = ?"_s
              : u"SELECT L.ROMID, L.DATA, L.SITUACAO, COALESCE(V.NOME, '') FROM CR_ROMANEIO L"
                " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = L.COD_EMP AND V.COD_VEND = L.COD_VEND"
                " WHERE L.COD_EMP = ?"_s;
    QSqlQuery q = db_.exec(sql + filtro + u" ORDER BY L.ROMID DESC LIMIT 500"_s, params);
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    iniciaGrade(grdResultado, int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        celulaInteiro(grdResultado, r, 0, linhas[r][0].toInt());
        celulaData(grdResultado, r, 1, db::toDate(linhas[r][1]));
        celulaTexto(grdResultado, r, 2, situacaoTexto(linhas[r][2].toString()));
        celulaTexto(grdResultado, r, 3, linhas[r][3].toString().trimmed());
    }
    if (!linhas.isEmpty())
        grdResultado->setCurrentCell(0, 0);
}

void TfrmPesqViagem::Escolhe()
{
    if (grdResultado->rowCount() == 0 || grdResultado->currentRow() < 0)
        return;
    romId_ = grdResultado->item(grdResultado->currentRow(), 0)->text().toInt();
    entrega(romId_);
    accept();
}

bool TfrmPesqViagem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdResultado && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmPesqViagem::executa(TfrmPesqViagem &busca)
{
    if (executor())
        executor()(busca);
    else
        busca.exec();
    return busca.romIdEscolhido() > 0;
}

void TfrmPesqViagem::setExecutor(std::function<void(TfrmPesqViagem &)> e)
{
    executor() = std::move(e);
}

} // namespace tarvo::receivables
