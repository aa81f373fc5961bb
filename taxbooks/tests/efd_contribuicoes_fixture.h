#pragma once

// The processing's company ready for an EFD Contribuições run of March 2026 at branch 3: its
// EFD parameters (layout 6), the head office and branch registers, an accountant whose output
// folder is a fresh one, customer 50 (a company), customer 51 (a person abroad), supplier 70,
// three ledger accounts, and helpers that write processed documents into the work tables.

#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/tests/efd_processing_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::taxbooks::efd_contribuicoes {

inline QByteArray leArquivoContribuicoes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ContribuicoesFixture : testing::EfdFixture {
    QTemporaryDir pasta;

    ContribuicoesFixture()
    {
        db.exec(QStringLiteral(
            "INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT, IND_SIT_ESP, IND_NAT_PJ,"
            " IND_TIPO_ATIV, COD_INC_TRIB, COD_IND_MET_CRED_COMUM, COD_IND_TIPO_CONTR_PER,"
            " IND_REG_CUM_0110, TMP_TIME_OUT, IGNORA_ENF_DECLA_ICMS_ST)"
            " VALUES (1, '6', '', '00', '2', '1', '1', '1', '', 0, 'S')"));
        db.exec(QStringLiteral("UPDATE TDIVISAO SET RAZAO_SOCIAL = 'Distribuidora Minas',"
                               " CNPJ = '11222333000181', UF = 'MG', IE = '062.307.904/0081',"
                               " COD_CID_IBGE = 3106200 WHERE COD_EMP = 1 AND COD_DIV = 1"));
        db.exec(QStringLiteral("UPDATE TDIVISAO SET RAZAO_SOCIAL = 'Distribuidora Minas Filial',"
                               " CNPJ = '11222333000262', UF = 'MG', IE = '0623079040162',"
                               " COD_CID_IBGE = 3106200 WHERE COD_EMP = 1 AND COD_DIV = 3"));
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE,"
                               " COD_PAIS) VALUES (1, 10, 'Belo Horizonte', 'MG', 3106200, 1058),"
                               " (1, 11, 'Buenos Aires', 'EX', 9999999, 63)"));
        db.exec(QStringLiteral("UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercado Central',"
                               " PESSOA_FJ = 'J', CNPJ = '11444777000161', IE = '0623079040081',"
                               " CIDADE = 10, ENDERECO = 'Rua B', NUMERO = '5', BAIRRO = 'Sul'"
                               " WHERE COD_EMP = 1 AND COD_CLI = 50"));
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                               " CNPJ, CIDADE, ENDERECO) VALUES (1, 51, 'F', 'Juan Perez',"
                               " '52998224725', 11, 'Calle 1')"));
        db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA,"
                               " CNPJ, IE, CIDADE, ENDERECO) VALUES (1, 70, 'Energia Minas', 'J',"
                               " '17155730000164', '0623079040243', 10, 'Av. Barbacena')"));
        db.exec(
            QStringLiteral("INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF, COD_CID,"
                           " CEP, EMAIL, PATH_ARQUIVO) VALUES (1, 'MG-12345', 'Contador Um',"
                           " '52998224725', 10, '30140071', 'contador@exemplo.com.br', ?)"),
            {pasta.path()});
        db.exec(QStringLiteral("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO)"
                               " VALUES (1, 'UN', 'Unidade')"));
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET NBM = '2202.10.00', ICMS = 18"
                               " WHERE COD_EMP = 1"));
        const char *contas[][3] = {
            {"1", "A", "Ativo"}, {"1.1", "A", "Circulante"}, {"1.01.001", "A", "Estoques"}};
        for (const auto &c : contas)
            db.exec(QStringLiteral("INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO,"
                                   " NAT_CONTAS, FLAG_SINTANALIT, DT_CADASTRO, EFD, COD_CONTA_EFD)"
                                   " VALUES (1, ?, ?, '01', ?, ?, 'S', ?)"),
                    {QString::fromLatin1(c[0]), QString::fromLatin1(c[2]),
                     QString::fromLatin1(c[1]), QDateTime(QDate(2020, 1, 2), QTime(9, 0)),
                     QString::fromLatin1(c[0])});
    }

    // A processed document of branch 3 with one item of `produto`: CST PIS/COFINS `cst`.
    void documento(qint64 id, QDate dia, const char *indOper, const char *part,
                   const char *modelo = "55", const char *situacao = "00", const char *cst = "01",
                   const char *produto = "1", int filial = 3)
    {
        const bool saida = indOper[0] == '1';
        db.exec(QStringLiteral(
                    "INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER, IND_EMIT, COD_PART,"
                    " COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, DT_DOC, DT_E_S, DT_TRIB, VL_DOC,"
                    " IND_PGTO, VL_MERC, IND_FRT, VL_PIS, VL_COFINS, CNPJ_CPF)"
                    " VALUES (1, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?, 100, '0', 100, '9',"
                    " 1.65, 7.6, ?)"),
                {filial, id, QString::fromLatin1(indOper),
                 saida ? QStringLiteral("0") : QStringLiteral("1"), QString::fromLatin1(part),
                 QString::fromLatin1(modelo), QString::fromLatin1(situacao), int(id),
                 QStringLiteral("3126031122233300026255001%1").arg(id, 19, 10, QChar(u'0')), dia,
                 dia, dia,
                 saida ? QStringLiteral("11444777000161") : QStringLiteral("17155730000164")});
        const bool tributado = QByteArray(cst) == "01";
        db.exec(QStringLiteral(
                    "INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM,"
                    " DESCR_COM, QTD, UNID, VL_ITEM, VL_DESC, IND_MOV, CST_ICMS, CFOP, CST_PIS,"
                    " VL_BC_PIS, ALIQ_PIS, VL_PIS, CST_COFINS, VL_BC_COFINS, ALIQ_COFINS,"
                    " VL_COFINS, COD_CTA, COD_CTA_PIS, COD_CTA_COFINS, NAT_REC)"
                    " VALUES (1, ?, ?, ?, 1, ?, 'Produto', 2, 'UN', 100, 0, '0', '000', ?, ?,"
                    " ?, ?, ?, ?, ?, ?, ?, '1.01.001', '3.1', '3.2', ?)"),
                {filial, id * 10, id, QString::fromLatin1(produto),
                 saida ? (QByteArray(modelo) == "65" ? 5405 : 5102) : 1102,
                 QString::fromLatin1(cst), tributado ? QVariant(100) : QVariant(),
                 tributado ? QVariant(1.65) : QVariant(), tributado ? 1.65 : 0.0,
                 QString::fromLatin1(cst), tributado ? QVariant(100) : QVariant(),
                 tributado ? QVariant(7.6) : QVariant(), tributado ? 7.6 : 0.0,
                 tributado ? QVariant() : QVariant(QStringLiteral("401"))});
    }

    // An electricity bill of supplier 70 and a transport document at branch 3.
    void contaEnergia(QDate dia)
    {
        db.exec(QStringLiteral(
                    "INSERT INTO NF_C500 (COD_EMP, COD_DIV, ID_C500, COD_PART, COD_MOD, COD_SIT,"
                    " SER, NUM_DOC, DT_DOC, DT_ENT, NAT_BC_CRED, VL_DOC, VL_ICMS, VL_PIS, CST_PIS,"
                    " ALIQ_PIS, VL_COFINS, CST_COFINS, ALIQ_COFINS, COD_CTA_PIS, COD_CTA_COFINS,"
                    " CHAVE_FISCAL_ELETRONICA) VALUES (1, 3, 1, 'FOR70', '06', '00', '1', 777, ?,"
                    " ?, '04', 200, 36, 3.3, '50', 1.65, 15.2, '50', 7.6, '3.1', '3.2', NULL)"),
                {dia, dia});
    }
    void transporte(QDate dia, const char *cstPis = "50")
    {
        db.exec(QStringLiteral(
                    "INSERT INTO NF_D100 (COD_EMP, COD_DIV, ID_D100, IND_OPER, IND_EMIT, COD_PART,"
                    " COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC, DT_A_P, TP_CTE, VL_DOC, VL_DESC,"
                    " IND_FRT, VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT, COD_CTA, IND_NAT_FRT, CST_PIS,"
                    " ALIQ_PIS, VL_PIS, CST_COFINS, ALIQ_COFINS, VL_COFINS, NAT_BC_CRED)"
                    " VALUES (1, 3, 1, '0', '1', 'FOR70', '57', '00', '1', 888, ?, ?, 0, 50, 0,"
                    " '1', 50, 50, 6, 0, '3.3', '0', ?, 1.65, 0.83, ?, 7.6, 3.8, '03')"),
                {dia, dia, QString::fromLatin1(cstPis), QString::fromLatin1(cstPis)});
    }

    TParamGeracao param(ModoGeracao modo = ModoGeracao::Documental, int tipo = 0,
                        QDate digitado = QDate(2026, 3, 15))
    {
        TParamGeracao p;
        p.ListaFiliais = QStringLiteral("(3)");
        p.TipoDocumento = tipo;
        const auto mes = mesDaGeracao(digitado);
        p.DataInicial = mes.first;
        p.DataFinal = mes.second;
        p.Modo = modo;
        p.empresa = 1;
        p.usuario = QStringLiteral("FISCAL");
        p.pastaSaida = pasta.path();
        p.contabilista = QStringLiteral("Contador Um");
        p.selecao = QList<bool>(kEntradas, true);
        return p;
    }

    QString arquivo() const { return QDir(pasta.path()).filePath(nomeArquivoContribuicoes()); }
    QString erros() const { return QDir(pasta.path()).filePath(nomeErros()); }
    // The generated file's lines without their CR LF.
    QStringList linhas() const
    {
        const QString t = QString::fromLatin1(leArquivoContribuicoes(arquivo()));
        QStringList l = t.split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.constLast().isEmpty())
            l.removeLast();
        return l;
    }
    static QStringList doRegistro(const QStringList &linhas, const QString &reg)
    {
        QStringList r;
        for (const QString &l : linhas)
            if (l.startsWith(u'|' + reg + u'|'))
                r << l;
        return r;
    }
};

} // namespace tarvo::taxbooks::efd_contribuicoes
