/*
 * Checks the rule that decides whether a capture file may be used, from its name, its kind and its
 * size. RecusaNomeArquivoCaptura returns a reason or nothing, and ConfereNomeArquivoCaptura throws
 * an Error instead. A table runs through accepted and refused names.
 */
#include "salesforce/capture/nome_arquivo_captura.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoCaptura;

TEST(NomeArquivoCaptura, OnlyABareNameOfTheKindsMaskWithinTheCapIsUsed)
{
    // A size of -1 and a lower-case name are both accepted. "C:" counts as a folder separator,
    // since on Windows it names a drive, and the invisible mark U+200E is refused like a control
    // character. One byte over the cap is enough for a refusal.
    const struct {
        QString nome;
        T tipo;
        qint64 tamanho;
        const char *motivo; // null: accepted
    } casos[] = {
        {u"XMLPED_0001.XML"_s, T::Pedido, 100, nullptr},
        {u"xmlped_0001.xml"_s, T::Pedido, -1, nullptr},
        {u"XMLCXVDR_20241117.XML"_s, T::CaixaVendedor, 10, nullptr},
        {u"XMLMOTNVENDA.XML"_s, T::NaoVenda, 10, nullptr},
        {u"XMLPRECLIENTES7.XML"_s, T::PreClientes, 10, nullptr},
        {u"..\\x.XML"_s, T::Pedido, 10, "separador de pasta"},
        {u"XMLPED_../a.XML"_s, T::Pedido, 10, "separador de pasta"},
        {u"XMLPED_..XML"_s, T::Pedido, 10, "\"..\""},
        {u"C:XMLPED_1.XML"_s, T::Pedido, 10, "separador de pasta"},
        {u"XMLPED_1\n.XML"_s, T::Pedido, 10, "caractere de controle"},
        {u"XMLPED_1.XML\u200E"_s, T::Pedido, 10, "caractere de controle"},
        {u"XMLPED_1.CAP"_s, T::Pedido, 10, "fora da máscara XMLPED_*.XML"},
        {u"XMLCXVDR_1.XML"_s, T::Pedido, 10, "fora da máscara XMLPED_*.XML"},
        {u"XMLPED_1.XML"_s, T::CaixaVendedor, 10, "fora da máscara XMLCXVDR_*.XML"},
        {u""_s, T::NaoVenda, 10, "sem nome"},
        {u"XMLPED_1.XML"_s, T::Pedido, kMaxBytesArquivoCaptura + 1, "o limite é"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const std::optional<QString> recusa = RecusaNomeArquivoCaptura(c.nome, c.tipo, c.tamanho);
        if (!c.motivo) {
            EXPECT_FALSE(recusa) << recusa.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(recusa);
        EXPECT_TRUE(recusa->startsWith(u"Arquivo recusado: "_s));
        EXPECT_TRUE(recusa->contains(QString::fromUtf8(c.motivo))) << recusa->toStdString();
        // One of the names contains a line break, and the message must not carry it along.
        EXPECT_FALSE(recusa->contains(u'\n'));
    }
    EXPECT_THROW(ConfereNomeArquivoCaptura(u"..\\x.XML"_s, T::Pedido), Error);
    EXPECT_NO_THROW(ConfereNomeArquivoCaptura(u"XMLPED_1.XML"_s, T::Pedido));
}

} // namespace
} // namespace tarvo::salesforce::testing
