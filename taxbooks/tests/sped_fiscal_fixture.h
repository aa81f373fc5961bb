/*
 * Seeds the database with what a SPED Fiscal run of company 1, branch 3 reads, and gives tests the
 * means to add documents, build the run's parameters and read the result. The constructor
 * completes rows laid down by the base fixture, so it relies on that having run first. The
 * temporary folder links the parts: the accountant's row, the run's parameters and the paths of
 * the output files all point to it. Tests change the data or the returned parameters before
 * generating.
 */
#pragma once

// Branch 3 of the EFD processing's company ready for a SPED Fiscal run: its SPED parameters,
// an accountant whose output folder is a fresh one, customer 50 as a Brazilian company, and a
// helper that writes one processed document with its item.

#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/efd_processing_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::taxbooks::efd {

// A file that cannot be opened gives the same empty result as an empty file, so callers notice the
// failure only through their own checks on the bytes.
inline QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Branch 3 of the processing's company with its SPED parameters, an accountant whose folder
// is a fresh one, and customer 50 as a Brazilian company.
struct SpedFiscalFixture : testing::EfdFixture {
    // As a member it exists before the constructor body, which stores its path in the accountant's
    // row. It is deleted with its contents when the fixture is destroyed, so no output passes from
    // one test to the next.
    QTemporaryDir pasta;

    SpedFiscalFixture()
    {
        db.exec(QStringLiteral("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP,"
                               " VERSAO_LAYOUT_SPED_FISCAL, IND_TIPO_ATIV,"
                               " IGNORA_ENF_DECLA_ICMS_ST, TMP_TIME_OUT, BLOCO_K_PADRAO)"
                               " VALUES (1, '14', '1', 'S', 0, 'S')"));
        db.exec(QStringLiteral("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL,"
                               " ENV_C197_RJ, LEIAUTE_K010, DIAS_VENCTO, COD_OR_E116) VALUES"
                               " (1, 3, 'A', 'N', 0, 10, '0462')"));
        // An UPDATE changes nothing when the row is absent, so the branch must already exist here,
        // as must customer 50 further down.
        db.exec(QStringLiteral("UPDATE TDIVISAO SET RAZAO_SOCIAL = 'Distribuidora Minas',"
                               " CNPJ = '11222333000181', UF = 'MG', IE = '062.307.904.0081',"
                               " COD_CID_IBGE = 3106200, CEP = '30140071',"
                               " ENDERECO = 'Av. Afonso Pena', NUMERO = '100', BAIRRO = 'Centro',"
                               " TELEFONES = '3133334444' WHERE COD_EMP = 1 AND COD_DIV = 3"));
        // The customer and the accountant refer to this city by its code 10, while the branch
        // holds the IBGE code 3106200 directly; the two must stay in step.
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE,"
                               " COD_PAIS) VALUES (1, 10, 'Belo Horizonte', 'MG', 3106200, 1058)"));
        // The name contains the bar that separates fields in the file. Written as it is, it would
        // add a field to its line and fail the checker's field count.
        db.exec(QStringLiteral("UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercado | Central',"
                               " PESSOA_FJ = 'J', CNPJ = '11444777000161', IE = '0623079040081',"
                               " CIDADE = 10, ENDERECO = 'Rua B', NUMERO = '5', BAIRRO = 'Sul'"
                               " WHERE COD_EMP = 1 AND COD_CLI = 50"));
        // param() repeats this CRC and this folder, so a change to either belongs in both places.
        db.exec(QStringLiteral("INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF,"
                               " COD_CID, PATH_ARQUIVO_SPED_FISCAL) VALUES (1, 'MG-12345',"
                               " 'Contador Um', '52998224725', 10, ?)"),
                {pasta.path()});
        db.exec(QStringLiteral("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO)"
                               " VALUES (1, 'UN', 'Unidade')"));
    }

    // A document of the work table with one item of product 1.
    void documento(qint64 id, QDate dia, const char *indOper = "0", double vlIpi = 0,
                   double vlSt = 0, double bcSt = 0, double vlIcms = 0, int crt = 3)
    {
        // The document's number is its id, and both dates are the day given. The tax amounts go
        // into this header only; the item below carries none. The value of 100 equals that of the
        // single item.
        db.exec(
            QStringLiteral("INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER,"
                           " IND_EMIT, COD_PART, COD_MOD, COD_SIT, SER, NUM_DOC, DT_DOC,"
                           " DT_TRIB, VL_DOC, VL_IPI, VL_ICMS_ST, VL_BC_ICMS_ST, VL_ICMS,"
                           " CRT_PART) VALUES (1, 3, ?, ?, '1', 'CLI50', '55', '00', '1', ?,"
                           " ?, ?, 100, ?, ?, ?, ?, ?)"),
            {id, QString::fromLatin1(indOper), int(id), dia, dia, vlIpi, vlSt, bcSt, vlIcms, crt});
        // The item's id is ten times the document's, 10 for document 1, which stays unique with
        // one item per document. Only the first character of indOper is looked at: '0' gives CFOP
        // 1102, anything else 5102.
        db.exec(QStringLiteral("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM,"
                               " COD_ITEM, DESCR_COM, QTD, UNID, VL_ITEM, CST_ICMS, CFOP)"
                               " VALUES (1, 3, ?, ?, 1, '1', 'Produto 1', 1, 'UN', 100, '000', ?)"),
                {id * 10, id, indOper[0] == '0' ? 1102 : 5102});
    }

    // The default period covers parts of two months. The register marks are worked out from the
    // parameter tables at the time of the call, so a test that alters those tables must do so
    // first.
    TParamGeracao param(QDate inicio = QDate(2016, 3, 15), QDate fim = QDate(2016, 4, 10))
    {
        TParamGeracao p;
        p.empresa = 1;
        p.CodFilial = 3;
        p.DataInicial = inicio;
        p.DataFinal = fim;
        p.usuario = QStringLiteral("ADMIN");
        p.pastaSaida = pasta.path();
        p.crcContabilista = QStringLiteral("MG-12345");
        p.registros = marcacaoInicialSped(ParametrosListaSped::le(db, 1, 3));
        return p;
    }

    // These names have to match, including their case on file systems that tell it apart, what the
    // generator writes into the folder.
    QString arquivo() const { return QDir(pasta.path()).filePath(QStringLiteral("SPED.TXT")); }
    QString erros() const { return QDir(pasta.path()).filePath(QStringLiteral("ERRO.txt")); }
};

} // namespace tarvo::taxbooks::efd
