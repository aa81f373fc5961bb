/*
 * Gathers the calls of the code under test in one list, chamadas, so that the order of records,
 * block closings and totals can be read back afterwards. A test fills recusar before the run, then
 * takes the sequence from registros() or one record's values from campos().
 */
#pragma once

// A recording double of the SPED writer: keeps every call with its arguments, checks each
// record's argument count against the layout's catalogue, and answers -1 to the records it is
// told to refuse.

#include "taxbooks/efd/sped_pipe_writer.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tarvo::taxbooks::testing {

class GravadorSped final : public efd::DestinoSped {
public:
    struct Chamada {
        QString registro;
        QVariantList campos;
    };

    explicit GravadorSped(int versao) : catalogo_(efd::CatalogoSped::doLeiaute(versao)) {}

    QSet<QString> recusar; // records answered with -1
    QList<Chamada> chamadas;
    bool finalizado = false;

    int Inicia_SPED(const QString &, const QString &) override { return 0; }
    // An unknown record or a wrong count is a non-fatal test failure and the call is still listed.
    // A refused record is listed too, since the append comes before the answer.
    int Registro(const QString &registro, const QVariantList &campos) override
    {
        const efd::RegistroSped *r = catalogo_.registro(registro);
        EXPECT_NE(r, nullptr) << registro.toStdString();
        if (r) {
            EXPECT_EQ(size_t(campos.size()), r->campos.size()) << registro.toStdString();
        }
        chamadas.append({registro, campos});
        return recusar.contains(registro) ? efd::EscritorSped::Falha : 0;
    }
    // Block C is listed as C990. The closing calls carry no values and don't consult recusar.
    int EncerraBloco(QChar bloco) override { return anota(bloco + QStringLiteral("990")); }
    int Registro9900() override { return anota(QStringLiteral("9900")); }
    int Registro9990() override { return anota(QStringLiteral("9990")); }
    int Registro9999() override { return anota(QStringLiteral("9999")); }
    int Finaliza_SPED() override
    {
        finalizado = true;
        return 0;
    }
    QStringList errosGravados() const override { return {}; }
    int linhasGravadas() const override { return int(chamadas.size()); }

    QStringList registros() const
    {
        QStringList r;
        for (const Chamada &c : chamadas)
            r << c.registro;
        return r;
    }
    // Gives the first call only, so later repeats of a record aren't seen; the list is also empty
    // when the record never came.
    QVariantList campos(const QString &registro) const
    {
        for (const Chamada &c : chamadas)
            if (c.registro == registro)
                return c.campos;
        return {};
    }

private:
    int anota(const QString &registro)
    {
        chamadas.append({registro, {}});
        return 0;
    }
    // Held by reference, so the catalogue must outlive this object.
    const efd::CatalogoSped &catalogo_;
};

} // namespace tarvo::taxbooks::testing
