#include "inventory/ui/frm_pesq_arq_txt.h"

#include "framework/core/messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "stock/inventario_coletor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvo::inventory {

TfrmPesqArqTxt::TfrmPesqArqTxt(db::Database &db, int company, int invId, QWidget *parent)
    : QDialog(parent), db_(db), company_(company), invId_(invId)
{
    setObjectName(u"frmPesqArqTxt"_s);
    setWindowTitle(u"Arquivo Texto do Coletor"_s);
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(u"edtArquivo"_s);
    edtArquivo->setMinimumWidth(360);
    auto *procura = new QPushButton(u"..."_s, this);
    procura->setObjectName(u"btnProcurar"_s);
    procura->setAutoDefault(false);
    bntCarregar = new QPushButton(u"Carregar"_s, this);
    bntCarregar->setObjectName(u"bntCarregar"_s);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Nome do Arquivo Texto"_s, this), 0, 0, 1, 2);
    layout->addWidget(edtArquivo, 1, 0);
    layout->addWidget(procura, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bntCarregar);
    buttons->addWidget(btnCancelar);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(procura, &QPushButton::clicked, this, [this] {
        ui::PedidoArquivo pedido;
        pedido.titulo = u"Nome do Arquivo Texto"_s;
        pedido.inicio = QDir::homePath();
        pedido.filtro = u"Arquivo Texto (*.txt)"_s;
        const QString path = ui::EscolheArquivo(pedido);
        if (!path.isEmpty())
            edtArquivo->setText(path);
    });
    connect(bntCarregar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bntCarregarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        carregado_ = false;
        reject();
    });
}

void TfrmPesqArqTxt::bntCarregarClick()
{
    QFile file(edtArquivo->text());
    if (edtArquivo->text().isEmpty() || !file.exists()) {
        MensagemSistema(u"Arquivo não encontrado!"_s, u"E"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja capturar informações?"_s))
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        MensagemSistema(u"Arquivo não encontrado!"_s, u"E"_s);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    const stock::ArquivoColetor arquivo = stock::LeArquivoColetor(file.readAll());
    for (const stock::LinhaRecusada &r : arquivo.recusadas)
        TRyMessage::ShowError(u"Erro na captura do arquivo texto : "_s + r.mensagem);
    const stock::CapturaColetor captura = stock::CapturaArquivoColetor(
        db_, company_, invId_, CodFilial, arquivo.leituras, [](const QString &descricao) {
            return ConfirmacaoSistema(u"O ítem ( "_s + descricao +
                                      u" ) foi encontrado no Inventário\n"
                                      "Deseja incluir este ítem no Inventário?"_s);
        });
    for (const QString &falha : captura.falhas)
        TRyMessage::ShowError(falha);
    carregado_ = true;
    accept();
}

} // namespace tarvo::inventory
