#include "stock/ui/painel_linha_boleto.h"

#include "framework/core/messages.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "receipt/entrada/chave_acesso_movimento.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::stock {

using namespace Qt::StringLiterals;

TPainelLinhaBoleto::TPainelLinhaBoleto(const QString &usuario, QWidget *parent)
    : QFrame(parent), usuario_(usuario)
{
    setObjectName(u"pnlBoleto"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *titulo = new QLabel(u"Boleto Anexo"_s, this);
    titulo->setObjectName(u"lblBoletoAnexo"_s);
    auto *rotulo = new QLabel(u"Linha Digitável"_s, this);
    rotulo->setObjectName(u"lblLinhaDigitavel"_s);
    edtCodBarras = new QLineEdit(this);
    edtCodBarras->setObjectName(u"edtCodBarras"_s);
    // Digits only, the blocks' spaces kept in the text.
    edtCodBarras->setInputMask(u"00000000000 00000000000 00000000000  00000000000"_s);
    edtCodBarras->setMaxLength(48);
    edtCodBarras->setMinimumWidth(edtCodBarras->fontMetrics().horizontalAdvance(
                                      u"00000000000 00000000000 00000000000  00000000000"_s) +
                                  16);
    rotulo->setBuddy(edtCodBarras);
    cxbtnConfLinhaDig = new QPushButton(u"Confirmar"_s, this);
    cxbtnConfLinhaDig->setObjectName(u"cxbtnConfLinhaDig"_s);
    cxbtnConfLinhaDig->setToolTip(u"Confirmar linha digitável do boleto vinculado"_s);
    cxbtnFecharPainel = new QPushButton(u"Fechar"_s, this);
    cxbtnFecharPainel->setObjectName(u"cxbtnFecharPainel"_s);
    cxbtnFecharPainel->setToolTip(u"Fechar o painel"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(titulo, 0, 0, 1, 3);
    layout->addWidget(rotulo, 1, 0);
    layout->addWidget(edtCodBarras, 1, 1, 1, 2);
    layout->addWidget(cxbtnConfLinhaDig, 2, 1, Qt::AlignRight);
    layout->addWidget(cxbtnFecharPainel, 2, 2);
    setTabOrder(edtCodBarras, cxbtnConfLinhaDig);
    setTabOrder(cxbtnConfLinhaDig, cxbtnFecharPainel);

    // Leaving the line selects it whole, ready to be typed over.
    connect(edtCodBarras, &QLineEdit::editingFinished, edtCodBarras, &QLineEdit::selectAll);
    connect(cxbtnConfLinhaDig, &QPushButton::clicked, this,
            &TPainelLinhaBoleto::cxbtnConfLinhaDigClick);
    connect(cxbtnFecharPainel, &QPushButton::clicked, this,
            &TPainelLinhaBoleto::cxbtnFecharPainelClick);
    hide();
}

void TPainelLinhaBoleto::abre()
{
    show();
    raise();
    edtCodBarras->setFocus();
}

void TPainelLinhaBoleto::limpa()
{
    linha_.clear();
    edtCodBarras->clear();
}

void TPainelLinhaBoleto::cxbtnConfLinhaDigClick()
{
    const QString texto = edtCodBarras->text();
    if (const std::optional<QString> recusa =
            receipt::ConfereLinhaDigitavelBoleto(texto, usuario_)) {
        MensagemSistema(*recusa, u"I"_s);
        edtCodBarras->setFocus();
        return;
    }
    linha_ = texto.trimmed();
    hide();
    Q_EMIT confirmada(linha_);
}

void TPainelLinhaBoleto::cxbtnFecharPainelClick()
{
    hide();
    Q_EMIT fechado();
}

bool ConsultaChaveNFeSefaz(const QString &chave)
{
    if (chave.size() != 44) {
        MensagemSistema(u"Impossível consultar. Chave inválida!"_s, u"I"_s);
        return false;
    }
    TfrmWebBrowserNFe pagina;
    pagina.ChaveAcesso = chave;
    return pagina.Show();
}

} // namespace tarvo::stock
