#include "sales/variante_pedido.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString ClasseJanelaPedido(const QString &tipoFormPed, const QString &habPesoPorVolume, bool novo)
{
    const QString tipo = tipoFormPed.trimmed();
    // A new installation has not chosen yet: it keys in the base window.
    if (tipo.isEmpty() || tipo == u"1"_s)
        return u"TF_pedido"_s;
    if (tipo == u"2"_s)
        return u"Tfrm_pedido2"_s;
    if (tipo == u"3"_s)
        return u"Tfrm_pedido3"_s;
    if (tipo == u"4"_s)
        return habPesoPorVolume.trimmed().toUpper() == u"S"_s ? u"Tfrm_pedido9"_s
                                                              : u"Tfrm_pedido4"_s;
    if (tipo == u"5"_s)
        return novo ? u"Tfrm_pedido2"_s : u"Tfrm_pedido5"_s;
    if (tipo == u"6"_s)
        return u"Tfrm_pedido6"_s;
    if (tipo == u"7"_s)
        return u"Tfrm_Pedido7"_s;
    if (tipo == u"8"_s)
        return u"Tfrm_pedido10"_s;
    if (tipo == u"9"_s)
        return u"Tfrm_Pedido11"_s;
    return {};
}

QString CaptionJanelaPedido(const QString &tipoFormPed, bool novo, int numero)
{
    const QString tipo = tipoFormPed.trimmed();
    QString caption = novo ? u"Pedido de Venda - incluindo"_s : u"Pedido de Venda - alterando"_s;
    // A new order has no number yet: the brackets stay empty.
    if (tipo == u"5"_s || tipo == u"6"_s || tipo == u"7"_s)
        caption += u" ("_s + (numero > 0 ? QString::number(numero) : QString()) + u")"_s;
    return caption;
}

QString CaptionAberturaPedido(const QString &tipoFormPed, AberturaPedido abertura, int numero)
{
    const QString tipo = tipoFormPed.trimmed();
    if (abertura == AberturaPedido::Novo)
        return CaptionJanelaPedido(tipo, true, numero);
    const QString n = u" ("_s + QString::number(numero) + u")"_s;
    if (tipo == u"4"_s || tipo == u"8"_s)
        return u"Pedido de Venda - alterando"_s;
    const bool comNumeroSempre = tipo == u"5"_s || tipo == u"6"_s || tipo == u"7"_s;
    if (abertura == AberturaPedido::DuploClique || comNumeroSempre)
        return u"Pedido de Venda - alterando"_s + n;
    if (abertura == AberturaPedido::Alterar)
        return u"Pedido Venda - alterando"_s + n;
    return u"Pedido Venda - Alterando"_s + n;
}

} // namespace tarvo::sales
